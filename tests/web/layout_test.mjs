// The keys' place (web/layout.js) without a browser: at each window size the
// picture is at least 97 % of the largest 4:3 that fits beside a usable set of
// keys, the keys keep their least size and gaps, and the grid names every
// group once.
//
//   node tests/web/layout_test.mjs
import { createRequire } from 'node:module';

const layout = createRequire(import.meta.url)('../../web/layout.js');
const KEY = 64, GAP = 12;

// The largest 4:3 picture beside `n` keys of at least 64 x 64, 12 px apart and
// from the picture and the window's edge, in a band along one side, in one
// line or two: what any place of the keys could give at best.
function largest(width, height, n) {
  let best = 0;
  for (const under of [true, false]) {
    for (const lines of [1, 2]) {
      const perLine = Math.ceil(n / lines);
      if (perLine * KEY + (perLine + 1) * GAP > (under ? width : height)) continue;
      const band = lines * KEY + (lines + 1) * GAP;
      const w = under ? width : width - band;
      const h = under ? height - band : height;
      best = Math.max(best, Math.min(w, h * 4 / 3));
    }
  }
  return best;
}

const failures = [];
const expect = (ok, what) => { if (!ok) failures.push(what); };

// [width, height, groups, the place wanted ('' any)]
const cases = [
  [390, 844, [3, 4], 'under 2'],    // a phone upright: picture on top, keys in two rows under it
  [844, 390, [3, 4], 'side 2'],     // the same phone on its side
  [768, 1024, [3, 4], 'under 2'],   // a tablet upright
  [1024, 768, [3, 4], 'side 1'],    // a tablet on its side: one narrow column
  [1366, 768, [3, 4], 'side 2'],
  [1920, 1080, [3, 4], 'side 2'],
  [1280, 720, [3, 4], 'side 2'],
  [1024, 768, [3, 5], ''],          // one key more
  [320, 480, [3, 4], 'under 2'],    // a small phone
  [600, 600, [3, 4], ''],           // square
];
console.log('window      place    picture      share of the largest beside keys');
for (const [width, height, groups, want] of cases) {
  const place = layout.choose(width, height, groups);
  const n = groups.reduce((a, b) => a + b, 0);
  const [pw, ph] = place.picture;
  const share = pw / largest(width, height, n);
  const name = `${width}x${height} [${groups}]`;
  console.log(`${`${width}x${height}`.padEnd(11)} ${`${place.edge} ${place.lines}`.padEnd(8)} ` +
              `${`${pw.toFixed(0)}x${ph.toFixed(0)}`.padEnd(12)} ${(share * 100).toFixed(1)} %`);
  expect(Math.abs(pw / ph - 4 / 3) < 1e-9, `${name}: the picture is not 4:3`);
  expect(share >= 0.97, `${name}: the picture is ${(share * 100).toFixed(1)} % of the largest`);
  if (want) expect(`${place.edge} ${place.lines}` === want, `${name}: ${place.edge} ${place.lines}, want ${want}`);
  // Everything inside the window, and the keys' band as thick as usable keys need.
  const line = (place.strip - (place.lines + 1) * GAP) / place.lines;
  expect(line >= KEY, `${name}: a line of keys ${line.toFixed(1)} px thick`);
  const used = place.edge === 'under' ? [pw, ph + place.strip] : [pw + place.strip, ph];
  expect(used[0] <= width + 0.5 && used[1] <= height + 0.5, `${name}: ${used.join('x')} does not fit`);
  // Along the band, each key gets its 64 px with its gaps.
  const perLine = place.lines === 1 ? n : Math.max(...groups);
  const navs = place.lines === 1 ? groups.length : 1;
  const along = place.edge === 'under' ? width : height;
  expect((along - (perLine - navs) * GAP - navs * 2 * GAP - (navs - 1) * GAP) / perLine >= KEY,
         `${name}: the keys are shorter than ${KEY} px along the band`);
  // The grid: each group's area named, the picture's size given exactly.
  const grid = layout.template(place, ['main', 'more'].slice(0, groups.length), groups);
  for (const area of ['game', 'main', 'more'].slice(0, 1 + groups.length)) {
    expect(grid.includes(area), `${name}: no grid area ${area} in ${grid}`);
  }
  expect(grid.includes(`${Math.floor(place.edge === 'under' ? ph : pw)}px`), `${name}: the picture's size is not in ${grid}`);
}
// A window too small for any usable keys still gets a place, with no
// negative sizes.
const tiny = layout.choose(100, 100, [3, 4]);
expect(tiny.picture[0] >= 0 && tiny.strip >= 0, `100x100: ${JSON.stringify(tiny)}`);

for (const f of failures) console.log(`FAIL - ${f}`);
console.log(failures.length === 0 ? 'all passed' : `${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
