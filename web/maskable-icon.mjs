// The home-screen icon that a launcher may cut to any shape (a circle, a
// rounded square): the program's own 512 px icon, scaled by 9/16 so that each
// of its 16 px cells stays a whole 9 px cell, in the middle of a 512 px square
// of the page's dark surround. It then lies inside the central circle of 40 %
// radius that every mask keeps.
//
//   node web/maskable-icon.mjs ICON_512_PNG OUT_PNG
import fs from 'node:fs';
import { readPng, writeRgbPng } from './png.mjs';

const SIZE = 512;
const INNER = 288;
const SURROUND = [0x10, 0x10, 0x14, 0xFF];

const [input, output] = process.argv.slice(2);
const icon = readPng(fs.readFileSync(input));
const margin = (SIZE - INNER) / 2;
fs.writeFileSync(output, writeRgbPng(SIZE, SIZE, (x, y) => {
  const ix = x - margin, iy = y - margin;
  if (ix < 0 || iy < 0 || ix >= INNER || iy >= INNER) return SURROUND;
  const at = (Math.floor(iy * icon.height / INNER) * icon.width + Math.floor(ix * icon.width / INNER)) * 4;
  const p = icon.rgba.subarray(at, at + 4);
  // Over the surround where the icon is see-through.
  const alpha = p[3] / 255;
  return [0, 1, 2].map((k) => Math.round(p[k] * alpha + SURROUND[k] * (1 - alpha)));
}));
