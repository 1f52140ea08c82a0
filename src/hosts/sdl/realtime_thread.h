#pragma once
// Real-time scheduling for the thread that hands sound to the server. On a
// machine whose cores are all busy, a thread of ordinary priority can wait
// ten milliseconds and more to run after it is woken, and a change to what
// is played (a note, an utterance, a cut) then reaches the server after its
// place. Sound servers ask for real-time scheduling for their own threads
// for the same reason.

namespace wordpal::sdl {

// Asks round-robin real-time scheduling, at the lowest real-time priority,
// for the calling thread, where the process's limits allow it (RLIMIT_RTPRIO
// above zero, as for members of an audio group, or the privilege to set
// it); not inherited by threads or processes it starts. A real-time thread
// that never slept would hold a core: the process's soft limit on real-time
// CPU time without a sleep (RLIMIT_RTTIME) is lowered to 200 ms first, past
// which the kernel ends the process. False, changing nothing, where not
// allowed: the thread runs at ordinary priority as before.
bool make_thread_realtime();

}  // namespace wordpal::sdl
