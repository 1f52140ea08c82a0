// The home-screen icon that a launcher may cut to any shape (a circle, a
// rounded square): the program's own 512 px icon, scaled by 9/16 so that each
// of its 16 px cells stays a whole 9 px cell, in the middle of a 512 px square
// of the page's dark surround. It then lies inside the central circle of 40 %
// radius that every mask keeps.
//
//   node web/maskable-icon.mjs ICON_512_PNG OUT_PNG
import fs from 'node:fs';
import zlib from 'node:zlib';

const SIZE = 512;
const INNER = 288;
const SURROUND = [0x10, 0x10, 0x14, 0xFF];

function readRgba(bytes) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const data = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) throw new Error('only 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = raw[y * (stride + 1) + 1 + x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 0xFF;
    }
  }
  const pixel = (x, y) => {
    const i = (y * width + x) * channels;
    return [px[i], px[i + 1], px[i + 2], channels === 4 ? px[i + 3] : 255];
  };
  return { width, height, pixel };
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])) >>> 0, 0);
  return Buffer.concat([head, data, crc]);
}

function writeRgb(width, height, rgbAt) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const [r, g, b] = rgbAt(x, y);
      raw.set([r, g, b], y * (width * 3 + 1) + 1 + x * 3);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
                        chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const [input, output] = process.argv.slice(2);
const icon = readRgba(fs.readFileSync(input));
const margin = (SIZE - INNER) / 2;
fs.writeFileSync(output, writeRgb(SIZE, SIZE, (x, y) => {
  const ix = x - margin, iy = y - margin;
  if (ix < 0 || iy < 0 || ix >= INNER || iy >= INNER) return SURROUND;
  const p = icon.pixel(Math.floor(ix * icon.width / INNER), Math.floor(iy * icon.height / INNER));
  // Over the surround where the icon is see-through.
  const alpha = p[3] / 255;
  return [0, 1, 2].map((k) => Math.round(p[k] * alpha + SURROUND[k] * (1 - alpha)));
}));
