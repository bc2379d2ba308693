// The window tests' picture checks (tests/window/check_shots.cpp), for the browser's screenshots:
// something is drawn, something changed in a rect, a rect stayed the same, a share of the picture
// changed. Reads the PNGs Chromium writes (8-bit RGB or RGBA, not interlaced).
import fs from 'node:fs';
import zlib from 'node:zlib';

export function readPng(file) {
  const data = fs.readFileSync(file);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG`);
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`${file}: PNG kind not read here`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4, 255);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 4, x * channels, x * channels + channels);
    }
    previous = line;
  }
  return { width, height, at: (x, y) => pixels.readUInt32LE((y * width + x) * 4) };
}

function rectOf(img, [x0, y0, w, h] = [0, 0, img.width, img.height]) {
  return [Math.max(0, x0), Math.max(0, y0), Math.min(img.width, x0 + w), Math.min(img.height, y0 + h)];
}

function colours(img, rect) {
  const [x0, y0, x1, y1] = rectOf(img, rect);
  const first = img.at(x0, y0);
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (img.at(x, y) !== first) return 2;
  return 1;
}

function different(a, b, rect) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('the pictures differ in size');
  const [x0, y0, x1, y1] = rectOf(a, rect);
  let d = 0;
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (a.at(x, y) !== b.at(x, y)) ++d;
  return { d, total: (x1 - x0) * (y1 - y0) };
}

// Each throws with the check's own words when it does not hold. Rects are [x, y, w, h] in the
// picture's pixels.
export function nonblank(file, rect) {
  if (colours(readPng(file), rect) < 2) throw new Error(`${file}: the ${rect ? 'rect' : 'picture'} is one colour`);
}
export function differ(fileA, fileB, rect) {
  const { d } = different(readPng(fileA), readPng(fileB), rect);
  if (d === 0) throw new Error(`${fileA} and ${fileB} are equal in the rect`);
}
export function same(fileA, fileB, rect) {
  const { d, total } = different(readPng(fileA), readPng(fileB), rect);
  if (d !== 0) throw new Error(`${fileA} and ${fileB} differ in ${d} of ${total} pixels of the rect`);
}
export function differShare(fileA, fileB, share) {
  const { d, total } = different(readPng(fileA), readPng(fileB));
  if (d < share * total) throw new Error(`${fileA} and ${fileB} differ in only ${d} of ${total} pixels`);
}
