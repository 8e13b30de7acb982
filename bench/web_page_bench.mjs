// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times a 1 MiB text in the web page, in headless Chromium, as a user sees
// it, against a bare textarea of the same size that is given the same text
// in place of what the page's held (the browser's own cost of taking and
// painting it):
//  - Cifrar: from the click until the status line says it is done, and
//    until the cipher text has been laid out and painted; the message text
//    is in the text area and painted before the click, as after a paste;
//  - "Abrir documento": from the choice of a 1 MiB document until its text
//    has been painted;
// next to the module alone under Node and sigilero-cli as a whole process on
// the same document. Medians of alternating rounds; nothing is asserted.
//
// usage: node bench/web_page_bench.mjs [ROUNDS]   (after scripts/test.sh)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { cliPath, loadModule, pagePath, root, toBytes, toText } from '../tests/web/common.mjs';

const { chromium } = createRequire(join(root, 'tests/web/package.json'))('playwright-core');
const rounds = Number(process.argv[2] ?? 5);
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

const browser = await chromium.launch({
  executablePath: process.env.SIGILERO_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const page = await browser.newPage();
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector('html[data-ready="true"]');
const core = await loadModule();
const cipher = core.encipher(toText(bytes), KEY, CLONE, 0).text;

// A bare textarea beside the page's, of the same size and style, holding
// `before` on the screen, and the time it takes to take `shown` in its
// place and paint it.
async function bare(before, shown) {
  return page.evaluate(async ([held, value]) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const memo = document.querySelector('#memo');
    const area = document.createElement('textarea');
    area.className = memo.className;
    area.style.cssText = `width: ${memo.offsetWidth}px; height: ${memo.offsetHeight}px`;
    area.value = held;
    memo.after(area);
    await frame();
    const start = performance.now();
    area.value = value;
    await frame();
    const took = performance.now() - start;
    area.remove();
    return took;
  }, [before, shown]);
}

const timings = { page: [], shown: [], bare_cipher: [], open: [], bare_open: [], module: [], cli: [] };
for (let r = 0; r < rounds; ++r) {
  const [done, shown] = await page.evaluate(async ({ message, key, clone }) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    document.querySelector('#borrar').click();
    document.querySelector('#memo').value = message.replace(/\r\n/g, '\n');
    document.querySelector('#clave').value = key;
    document.querySelector('#clon').value = clone;
    await frame(); // the text is on the screen, as after a paste
    const status = document.querySelector('#avisos');
    const start = performance.now();
    document.querySelector('#cifrar').click();
    while (!status.value.includes('_MENSAJE_CIFRADO_')) {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    const done = performance.now() - start;
    // The browser lays out and paints the new text at the next frame.
    await frame();
    return [done, performance.now() - start];
  }, { message: text, key: KEY, clone: CLONE });
  timings.page.push(done);
  timings.shown.push(shown);
  timings.bare_cipher.push(await bare(text.replace(/\r\n/g, '\n'), cipher.replace(/\r\n?/g, '\n')));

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
        };
        wait();
      }, { capture: true, once: true });
    });
  });
  await page.setInputFiles('#abrir-documento', file);
  timings.open.push(await page.evaluate(() => window.benchOpened));
  timings.bare_open.push(await bare('', text.replace(/\r\n/g, '\n')));

  const message = toText(bytes);
  let start = performance.now();
  const out = core.encipher(message, KEY, CLONE, 0);
  timings.module.push(performance.now() - start);
  if (out.kind !== 'done') throw new Error(out.message);

  start = performance.now();
  const run = spawnSync(cliPath, ['encipher', file], {
    env: { PATH: process.env.PATH, HOME: work, SIGILERO_KEY: KEY, SIGILERO_CLONE: CLONE },
    maxBuffer: 1 << 26,
  });
  timings.cli.push(performance.now() - start);
  if (run.status !== 0) throw new Error(run.stderr.toString());
}
await browser.close();
rmSync(work, { recursive: true, force: true });

const m = Object.fromEntries(Object.entries(timings).map(([k, v]) => [k, median(v)]));
const ms = (x) => x.toFixed(1).padStart(7);
console.log(`1 MiB in the page, median of ${rounds} rounds (ms):`);
console.log(`  Cifrar, click to result message:          ${ms(m.page)}   (goal <= 300)`);
console.log(`  Cifrar, click to text painted:            ${ms(m.shown)}   ` +
  `${(m.shown / m.bare_cipher).toFixed(2)} x the bare textarea (goal <= 1.5)`);
console.log(`    bare textarea, cipher text taken+painted: ${ms(m.bare_cipher)}`);
console.log(`  Abrir documento, choice to text painted:  ${ms(m.open)}   ` +
  `${(m.open / m.bare_open).toFixed(2)} x the bare textarea (goal <= 1.5)`);
console.log(`    bare textarea, message taken+painted:  ${ms(m.bare_open)}`);
console.log(`  module alone under Node, encipher:        ${ms(m.module)}`);
console.log(`  sigilero-cli, whole process:              ${ms(m.cli)}`);
