// The web host's calls into the page (see page_bridge.h). `WordPalPage` is
// the page's own object (web/page.js); the waits hand the thread back to the
// browser through Asyncify and resume when the page's promise settles.
mergeInto(LibraryManager.library, {
  wp_present: function (rgba, width, height, due) {
    WordPalPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, due);
  },
  wp_next_key: function (code, size, at) {
    var key = WordPalPage.nextKey();
    if (!key) return -1;
    stringToUTF8(key.code, code, size);
    HEAPF64[at >> 3] = key.at;
    return key.modifiers;
  },
  wp_wall_clock_us: function () {
    return WordPalPage.wallClockUs();
  },
  wp_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      WordPalPage.sleep(ms).then(function () { wakeUp(); });
    });
  },
  wp_wait_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      WordPalPage.waitKey().then(function () { wakeUp(); });
    });
  },
  wp_sound_clock: function (now) {
    // Nothing to wait for, most of the time: no pause of the program then.
    // (The call that resumes the program after a pause is handleSleep's.)
    if (Asyncify.state === Asyncify.State.Normal) {
      var ready = WordPalPage.soundClockNow();
      if (ready) {
        HEAPF64[now >> 3] = ready.nowUs;
        return ready.which;
      }
    }
    return Asyncify.handleSleep(function (wakeUp) {
      WordPalPage.soundClock().then(function (clock) {
        HEAPF64[now >> 3] = clock.nowUs;
        wakeUp(clock.which);
      });
    });
  },
  wp_play_tone: function (frequency, divisor, units, start, end, release, audio) {
    return Asyncify.handleSleep(function (wakeUp) {
      WordPalPage.playTone(frequency, divisor, units, start, end, release, audio !== 0).then(function () { wakeUp(); });
    });
  },
  wp_key_given: function (code) {
    WordPalPage.keyGiven(UTF8ToString(code));
  },
  wp_waiting: function (waiting) {
    WordPalPage.setWaiting(waiting !== 0);
  },
  wp_moment: function () {
    WordPalPage.moment();
  },
  wp_ended: function (status, text) {
    WordPalPage.ended(status, UTF8ToString(text));
  },
  wp_refused: function (message) {
    WordPalPage.refused(UTF8ToString(message));
  },
  wp_say: function (name, text, follows) {
    WordPalPage.say(UTF8ToString(name), UTF8ToString(text), follows !== 0);
  },
  wp_announce: function (text) {
    WordPalPage.announce(UTF8ToString(text));
  },
  wp_sound_switched: function (on) {
    WordPalPage.soundSwitched(on !== 0);
  },
  // Read from what the page shows its tests (window.wordpal), so that the
  // page's own script needs nothing new for these two.
  wp_voice_heard: function () {
    var shown = window.wordpal;
    return shown && shown.voiceState === 'on' && shown.soundOn ? 1 : 0;
  },
  wp_hear_again_rest: function (on) {
    var ear = document.querySelector('.key.hear');
    if (!ear) return;
    if (on) ear.dataset.scanRest = '1';
    else delete ear.dataset.scanRest;
    if (window.wordpal) window.wordpal.hearAgainRest = on !== 0;
  },
});
