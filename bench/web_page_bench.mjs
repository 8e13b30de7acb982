// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times a 1 MiB text in the web page in each browser engine (Chromium,
// Firefox ESR, WebKitGTK, through the page tests' driver), as a user sees
// it, against a bare textarea of the same size that is given the same text
// in place of what the page's held (the engine's own cost of taking and
// painting it):
//  - Cifrar: from the click until the status line says it is done, and
//    until the cipher text has been laid out and painted (the next frame);
//    the message is in the text area and painted before the click, as
//    after a paste;
//  - Descifrar: the same, from the cipher text back to the message;
//  - "Abrir documento": from the choice of a 1 MiB document until its text
//    has been painted;
// next to the module alone under Node and sigilero-cli as a whole process on
// the same document. Medians of alternating rounds; nothing is asserted.
//
// usage: node bench/web_page_bench.mjs [ROUNDS [ENGINE...]]   (after scripts/test.sh)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { ENGINES, launch } from '../tests/web/browsers.mjs';
import { cliPath, loadModule, pagePath, toBytes, toText } from '../tests/web/common.mjs';

const rounds = Number(process.argv[2] ?? 5);
const engines = process.argv.length > 3 ? process.argv.slice(3) : ENGINES;
const KEY = 'Ab3dE';
const CLONE = '6038172945';

// Spanish prose with CR LF line breaks, 1 MiB.
const line = 'El cóndor pasa por la montaña, ¿verdad? Mañana a las 9 en la estación.\r\n';
let text = '';
while (text.length < 1 << 20) text += line;
text = text.slice(0, 1 << 20);
const bytes = toBytes(text);
const work = mkdtempSync(join(tmpdir(), 'sigilero-bench-'));
const file = join(work, 'message.txt');
writeFileSync(file, bytes);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const core = await loadModule();
const cipher = core.encipher(toText(bytes), KEY, CLONE, 0).text;
const deciphered = core.decipher(cipher, KEY, CLONE, 1).text;
// The text area's value: line breaks as LF.
const shown = (t) => t.replace(/\r\n?/g, '\n');

// A bare textarea beside the page's, of the same size and style, holding
// `held` on the screen, and the time it takes to take `value` in its
// place and paint it.
const bare = (page, held, value) =>
  page.evaluate(async ([held, value]) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const memo = document.querySelector('#memo');
    const area = document.createElement('textarea');
    area.className = memo.className;
    area.style.width = `${memo.offsetWidth}px`;
    area.style.height = `${memo.offsetHeight}px`;
    area.value = held;
    memo.after(area);
    await frame();
    const start = performance.now();
    area.value = value;
    await frame();
    const took = performance.now() - start;
    area.remove();
    return took;
  }, [held, value]);

// The page's pass from a click: until its message, and until painted.
const pass = (page, button, before, done) =>
  page.evaluate(async ([button, before, done, key, clone]) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    document.querySelector('#borrar').click();
    document.querySelector('#memo').value = before;
    document.querySelector('#clave').value = key;
    document.querySelector('#clon').value = clone;
    await frame(); // the text is on the screen, as after a paste
    const status = document.querySelector('#avisos');
    const start = performance.now();
    document.querySelector(button).click();
    while (!status.value.includes(done)) await new Promise((resolve) => setTimeout(resolve, 1));
    const message = performance.now() - start;
    // The engine lays out and paints the new text at the next frame.
    await frame();
    return [message, performance.now() - start];
  }, [button, before, done, KEY, CLONE]);

const figures = {};
for (const engine of engines) {
  const browser = await launch(engine);
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 }, url: pathToFileURL(pagePath).href });
  const t = { cipher: [], cipherShown: [], bareCipher: [], decipher: [], decipherShown: [], bareDecipher: [], open: [], bareOpen: [] };
  for (let r = 0; r < rounds; ++r) {
    const [c, cs] = await pass(page, '#cifrar', shown(text), '_MENSAJE_CIFRADO_');
    t.cipher.push(c);
    t.cipherShown.push(cs);
    t.bareCipher.push(await bare(page, shown(text), shown(cipher)));
    const [d, ds] = await pass(page, '#descifrar', shown(cipher), '_MENSAJE_DESCIFRADO_');
    t.decipher.push(d);
    t.decipherShown.push(ds);
    t.bareDecipher.push(await bare(page, shown(cipher), shown(deciphered)));

    // "Abrir documento": from the choice of the file until its text is painted.
    await page.evaluate(() => {
      document.querySelector('#borrar').click();
      const memo = document.querySelector('#memo');
      window.benchOpened = new Promise((resolve) => {
        document.addEventListener('change', () => {
          const start = performance.now();
          const wait = () => {
            if (memo.value.length === 0) return setTimeout(wait, 1);
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
            return undefined;
          };
          wait();
        }, { capture: true, once: true });
      });
    });
    await page.setInputFiles('#abrir-documento', { name: 'message.txt', mimeType: 'text/plain', buffer: bytes });
    t.open.push(await page.evaluate(() => window.benchOpened));
    t.bareOpen.push(await bare(page, '', shown(text)));
  }
  await page.close();
  await browser.close();
  figures[engine] = Object.fromEntries(Object.entries(t).map(([k, v]) => [k, median(v)]));
}

const moduleTimes = [];
const cliTimes = [];
for (let r = 0; r < rounds; ++r) {
  let start = performance.now();
  const out = core.encipher(toText(bytes), KEY, CLONE, 0);
  moduleTimes.push(performance.now() - start);
  if (out.kind !== 'done') throw new Error(out.message);
  start = performance.now();
  const run = spawnSync(cliPath, ['encipher', file], {
    env: { PATH: process.env.PATH, HOME: work, SIGILERO_KEY: KEY, SIGILERO_CLONE: CLONE },
    maxBuffer: 1 << 26,
  });
  cliTimes.push(performance.now() - start);
  if (run.status !== 0) throw new Error(run.stderr.toString());
}
rmSync(work, { recursive: true, force: true });

const ms = (x) => x.toFixed(1).padStart(7);
const ratio = (a, b) => `${(a / b).toFixed(2)} x`;
console.log(`1 MiB in the page, median of ${rounds} rounds (ms); "x" is the page against the engine's bare`);
console.log('textarea taking the same text, both to the painted frame (goal <= 1.5):');
for (const [engine, m] of Object.entries(figures)) {
  console.log(`  ${engine}:`);
  console.log(`    Cifrar, click to result message:        ${ms(m.cipher)}   (goal <= 300)`);
  console.log(`    Cifrar, click to text painted:          ${ms(m.cipherShown)}   ${ratio(m.cipherShown, m.bareCipher)}  (bare ${ms(m.bareCipher)})`);
  console.log(`    Descifrar, click to result message:     ${ms(m.decipher)}   (goal <= 300)`);
  console.log(`    Descifrar, click to text painted:       ${ms(m.decipherShown)}   ${ratio(m.decipherShown, m.bareDecipher)}  (bare ${ms(m.bareDecipher)})`);
  console.log(`    Abrir documento, choice to painted:     ${ms(m.open)}   ${ratio(m.open, m.bareOpen)}  (bare ${ms(m.bareOpen)})`);
}
console.log(`  module alone under Node, encipher:        ${ms(median(moduleTimes))}`);
console.log(`  sigilero-cli, whole process:              ${ms(median(cliTimes))}`);
