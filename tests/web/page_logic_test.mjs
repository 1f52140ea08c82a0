// The page's own logic that needs no browser, under node's test runner: the
// voice bank's reader (web/voice-bank.js) and the command line the page hands
// the program (web/command-line.js).
//
//   node --test tests/web/page_logic_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

// The page's files are browser modules in a folder node takes for CommonJS:
// each is read as the module it is (none of these imports another).
async function pageModule(name) {
  const source = fs.readFileSync(new URL(`../../web/${name}`, import.meta.url), 'utf8');
  return import(`data:text/javascript;base64,${Buffer.from(source).toString('base64')}`);
}
const { parseVoiceBank, clipFile } = await pageModule('voice-bank.js');
const { commandArgs, encodeArgs } = await pageModule('command-line.js');

// A bank of `list` (lines, without the empty one) and `data` bytes.
function bank(list, data) {
  const head = new TextEncoder().encode(`${list.join('\n')}\n\n`);
  const all = new Uint8Array(head.length + data.length);
  all.set(head, 0);
  all.set(data, head.length);
  return all.buffer;
}
const DATA = Uint8Array.from('HHHHaaabbbbcc', (c) => c.charCodeAt(0));
const text = (buffer) => String.fromCharCode(...new Uint8Array(buffer));

test('a version 2 bank: each clip is its prefix, then its own bytes', () => {
  const parsed = parseVoiceBank(bank(['WORDPAL-VOICE 2', 'PREFIX 0 4', 'cat 4 3', 'dog 7 4', 'PREFIX 2 2', 'sun 11 2'], DATA));
  assert.deepEqual([...parsed.clips.keys()], ['cat', 'dog', 'sun']);
  assert.equal(text(clipFile(parsed.data, parsed.clips.get('cat'))), 'HHHHaaa');
  assert.equal(text(clipFile(parsed.data, parsed.clips.get('dog'))), 'HHHHbbbb');
  assert.equal(text(clipFile(parsed.data, parsed.clips.get('sun'))), 'HHcc');
});

test('a version 1 bank has no prefixes: each clip is its own bytes', () => {
  const parsed = parseVoiceBank(bank(['WORDPAL-VOICE 1', 'cat 0 4', 'dog 9 4'], DATA));
  assert.equal(text(clipFile(parsed.data, parsed.clips.get('cat'))), 'HHHH');
  assert.equal(text(clipFile(parsed.data, parsed.clips.get('dog'))), 'bbcc');
});

test('a clip file is a fresh buffer: decoding it leaves the bank whole', () => {
  const parsed = parseVoiceBank(bank(['WORDPAL-VOICE 2', 'PREFIX 0 4', 'cat 4 3'], DATA));
  const file = clipFile(parsed.data, parsed.clips.get('cat'));
  new Uint8Array(file).fill(0);
  assert.equal(text(clipFile(parsed.data, parsed.clips.get('cat'))), 'HHHHaaa');
});

test('a bank that is not whole or not a bank is refused, saying why', () => {
  const cases = [
    ['no end of its list', new TextEncoder().encode('WORDPAL-VOICE 2\nPREFIX 0 4\ncat 4 3\n').buffer, /no end of its list/],
    ['another version', bank(['WORDPAL-VOICE 3', 'PREFIX 0 4'], DATA), /not a voice bank/],
    ['another file', bank(['OggS'], DATA), /not a voice bank/],
    ['version 2 without PREFIX first', bank(['WORDPAL-VOICE 2', 'cat 4 3'], DATA), /no PREFIX line/],
    ['a clip past the data', bank(['WORDPAL-VOICE 2', 'PREFIX 0 4', 'cat 10 4'], DATA), /"cat 10 4"/],
    ['a prefix past the data', bank(['WORDPAL-VOICE 2', 'PREFIX 12 2', 'cat 4 3'], DATA), /"PREFIX 12 2"/],
    ['a field missing', bank(['WORDPAL-VOICE 2', 'PREFIX 0 4', 'cat 4'], DATA), /"cat 4"/],
    ['a field too many', bank(['WORDPAL-VOICE 1', 'cat 4 3 1'], DATA), /"cat 4 3 1"/],
    ['a negative offset', bank(['WORDPAL-VOICE 1', 'cat -1 3'], DATA), /"cat -1 3"/],
    ['a number in another form', bank(['WORDPAL-VOICE 1', 'cat 0x4 3'], DATA), /"cat 0x4 3"/],
    ['a number too long', bank(['WORDPAL-VOICE 1', 'cat 0000000000004 3'], DATA), /"cat 0000000000004 3"/],
  ];
  for (const [name, buffer, why] of cases) {
    assert.throws(() => parseVoiceBank(buffer), why, name);
  }
});

test('the command line: the address and the switches give the arguments', () => {
  const cases = [
    [{ machine: null, clock: null, switches: '', scan: '3' }, []],
    [{ machine: '0xFD', clock: null, switches: 'two', scan: '3' }, ['--machine', '0xFD']],
    [{ machine: null, clock: '10:00:00.00', switches: 'one', scan: '5' }, ['--clock', '10:00:00.00', '--scan', '5']],
    [{ machine: '', clock: '', switches: 'one', scan: 'x' }, ['--machine', '', '--clock', '', '--scan', 'x']],
  ];
  for (const [given, args] of cases) assert.deepEqual(commandArgs(given), args, JSON.stringify(given));
});

test('each argument goes over as its length in four bytes, low first, then its UTF-8 bytes', () => {
  assert.deepEqual([...encodeArgs([])], []);
  assert.deepEqual([...encodeArgs(['ab', ''])], [2, 0, 0, 0, 97, 98, 0, 0, 0, 0]);
  // A NUL and a letter outside ASCII stay in the argument, counted in bytes.
  assert.deepEqual([...encodeArgs(['a\0é'])], [4, 0, 0, 0, 97, 0, 0xc3, 0xa9]);
  const long = 'x'.repeat(0x10203);
  assert.deepEqual([...encodeArgs([long]).subarray(0, 5)], [3, 2, 1, 0, 120]);
  assert.equal(encodeArgs([long]).length, 4 + 0x10203);
});
