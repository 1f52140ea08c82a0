// The program's command line as the page hands it over: each argument its
// length (four bytes, least significant first), then its bytes. No browser
// needed: the page's unit tests read it under node.

// The arguments for the address's ?machine= and ?clock= and the start
// screen's switches (`switches`: '', 'one' or 'two'; `scan`: its seconds).
export function commandArgs({ machine, clock, switches, scan }) {
  const args = [];
  if (machine !== null) args.push('--machine', machine);
  if (clock !== null) args.push('--clock', clock);
  if (switches === 'one') args.push('--scan', scan);
  return args;
}

export function encodeArgs(args) {
  const encoder = new TextEncoder();
  const parts = [];
  let size = 0;
  for (const arg of args) {
    const bytes = encoder.encode(arg);
    parts.push(new Uint8Array([bytes.length & 255, (bytes.length >> 8) & 255, (bytes.length >> 16) & 255, bytes.length >>> 24]), bytes);
    size += 4 + bytes.length;
  }
  const all = new Uint8Array(size);
  let at = 0;
  for (const p of parts) { all.set(p, at); at += p.length; }
  return all;
}
