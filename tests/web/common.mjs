// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the web tests share: where the builds are, Windows-1252 bytes and
// JavaScript strings, a seeded random source and the texts users make.
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = resolve(root, process.env.SIGILERO_BUILD_DIR ?? 'build');
export const webDir = resolve(root, process.env.SIGILERO_WEB_DIR ?? 'build-web');
export const cliPath = resolve(process.env.SIGILERO_CLI ?? resolve(buildDir, 'src/cli/sigilero-cli'));
export const oraclePath = resolve(buildDir, 'tests/sigilero_pass_oracle');
export const pagePath = resolve(webDir, 'sigilero.html');
export const modulePath = resolve(webDir, 'module/src/web/sigilero_module.js');

export async function loadModule() {
  const create = createRequire(import.meta.url)(modulePath);
  return create();
}

// Windows-1252, written out here rather than taken from the module under
// test: Latin-1 but for codes 128 to 159, where the five that Windows-1252
// leaves undefined stand for the control characters of the same value, as
// in the program. (Node's own decoder reads this code page as Latin-1.)
const HIGH = '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
  '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178';
const table = Array.from({ length: 256 }, (_, i) =>
  i >= 128 && i < 160 ? HIGH[i - 128] : String.fromCharCode(i),
);
const byteOf = new Map([...table].map((c, i) => [c, i]));

const codeOf = Uint16Array.from(table, (c) => c.charCodeAt(0));
export function toText(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192) {
    text += String.fromCharCode(...Array.from(bytes.subarray(at, at + 8192), (b) => codeOf[b]));
  }
  return text;
}
export function toBytes(text) {
  return Buffer.from(
    Array.from(text, (c) => {
      const b = byteOf.get(c);
      if (b === undefined) throw new Error(`not Windows-1252: U+${c.codePointAt(0).toString(16)}`);
      return b;
    }),
  );
}

// A seeded random source (mulberry32), so that a failure can be repeated
// with SIGILERO_WEB_SEED.
export function randomSource(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  const pick = (list) => list[int(list.length)];
  return { next, int, pick };
}

const WORDS = [
  'Hola', 'mañana', 'estación', 'café', 'niño', 'Ñandú', '¿Qué?', '¡Vale!', 'pingüino', 'año',
  'corazón', 'Árbol', 'reunión', 'a', 'las', '9.30', 'en', 'la', 'plaza', '«cita»', 'él', 'tú',
  'señal', '€', 'Müller', 'ça', 'Çava', 'º', 'ª', '—', 'x|y', 'ÉXITO', 'día', 'calle 7',
];
const BREAKS = ['\r\n', '\n', '\r', '\r\n', '\r\n\r\n', '\n\n'];

// A message as users type or load it: words, blanks, tabs and line breaks
// of every kind every few words, accents, sometimes blanks at the ends.
export function documentText(rnd, words = 2 + rnd.int(60)) {
  let text = rnd.int(4) === 0 ? rnd.pick(['  ', '\r\n', '\t', ' \r\n ']) : '';
  for (let i = 0; i < words; ++i) {
    text += rnd.pick(WORDS);
    const r = rnd.int(10);
    text += r < 6 ? ' ' : r < 8 ? rnd.pick(BREAKS) : r < 9 ? '\t' : ', ';
  }
  return text;
}

// Any bytes at all, control characters included.
export const randomBytes = (rnd, n) => Buffer.from(Array.from({ length: n }, () => rnd.int(256)));

// Bytes as a cipher text has them: 32 to 255, one line.
export const cipherLikeBytes = (rnd, n) =>
  Buffer.from(Array.from({ length: n }, () => 32 + rnd.int(224)));

const KEY_ALPHANUMERIC = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
export function randomKey(rnd) {
  const r = rnd.int(20);
  const alnum = (n) => Array.from({ length: n }, () => rnd.pick(KEY_ALPHANUMERIC)).join('');
  if (r < 14) return alnum(5);
  if (r === 14) return ` ${alnum(5)} `;
  if (r === 15) return alnum(4);
  if (r === 16) return alnum(3) + rnd.pick(['ñ', '-', ' ', 'é']) + alnum(1);
  if (r === 17) return alnum(7);
  if (r === 18) return '';
  return alnum(2);
}

export function randomClone(rnd) {
  const digits = (n) => Array.from({ length: n }, () => String(rnd.int(10))).join('');
  const r = rnd.int(20);
  if (r < 15) return digits(10);
  if (r === 15) return digits(9);
  if (r === 16) return `${digits(2)} ${digits(7)}`;
  if (r === 17) return `000000${rnd.pick(['0000', '1009', '0999'])}`;
  if (r === 18) return `${digits(4)}a${digits(5)}`;
  return ` ${digits(10)}  `;
}
