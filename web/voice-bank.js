// The voice bank (voice.pack): "WORDPAL-VOICE 2", then lines "PREFIX OFFSET
// LENGTH" (bytes that the files of the clips listed after it all begin
// with, stored once: their shared Ogg header pages) and "NAME OFFSET LENGTH"
// (a clip: the rest of its file), the first a PREFIX line; an empty line;
// the data. Version 1 has no PREFIX lines. No browser needed: the page's
// unit tests read it under node.

// {data, clips: Map name -> {prefix, own}: [offset, length] each}, or an
// error that says what is wrong with the bank.
export function parseVoiceBank(buffer) {
  const bytes = new Uint8Array(buffer);
  let end = -1;
  for (let i = 1; i < bytes.length; i++) {
    if (bytes[i] === 10 && bytes[i - 1] === 10) { end = i; break; }
  }
  if (end < 0) throw new Error('voice.pack has no end of its list');
  const lines = new TextDecoder('ascii').decode(bytes.subarray(0, end)).split('\n');
  lines.pop();  // the empty line
  const version = lines.shift();
  if (version !== 'WORDPAL-VOICE 2' && version !== 'WORDPAL-VOICE 1') {
    throw new Error('voice.pack is not a voice bank this page knows');
  }
  const data = buffer.slice(end + 1);
  // [offset, length] of a line "KEY OFFSET LENGTH", checked against the data.
  function range(line, key) {
    const fields = line.split(' ');
    const numbers = fields.slice(1).map(function (f) { return /^\d{1,12}$/.test(f) ? Number(f) : NaN; });
    if (fields.length !== 3 || (key !== null && fields[0] !== key) || numbers.some(isNaN) ||
        numbers[0] + numbers[1] > data.byteLength) {
      throw new Error(`voice.pack: line "${line}" is not one of its list`);
    }
    return numbers;
  }
  const shares = version === 'WORDPAL-VOICE 2';
  if (shares && !(lines[0] || '').startsWith('PREFIX')) throw new Error('voice.pack has no PREFIX line');
  let prefix = [0, 0];
  const clips = new Map();
  for (const line of lines) {
    if (shares && line.startsWith('PREFIX')) prefix = range(line, 'PREFIX');
    else clips.set(line.split(' ')[0], { prefix: prefix, own: range(line, null) });
  }
  return { data: data, clips: clips };
}

// A clip's whole Ogg file, fresh (decodeAudioData takes its buffer): its
// prefix, then its own bytes.
export function clipFile(data, { prefix, own }) {
  const file = new Uint8Array(prefix[1] + own[1]);
  file.set(new Uint8Array(data, prefix[0], prefix[1]), 0);
  file.set(new Uint8Array(data, own[0], own[1]), prefix[1]);
  return file.buffer;
}
