// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times a 1 MiB encipher in the web page, in headless Chromium, as a user
// sees it (from the click on Cifrar until the status line says it is done,
// and until the cipher text has been laid out and painted), next to the module alone under Node and next to
// sigilero-cli as a whole process on the same document. Medians of
// alternating rounds; nothing is asserted.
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

const timings = { page: [], shown: [], module: [], cli: [] };
for (let r = 0; r < rounds; ++r) {
  const [done, shown] = await page.evaluate(async ({ message, key, clone }) => {
    document.querySelector('#borrar').click();
    document.querySelector('#memo').value = message.replace(/\r\n/g, '\n');
    document.querySelector('#clave').value = key;
    document.querySelector('#clon').value = clone;
    const status = document.querySelector('#avisos');
    const start = performance.now();
    document.querySelector('#cifrar').click();
    while (!status.value.includes('_MENSAJE_CIFRADO_')) {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    const done = performance.now() - start;
    // The browser lays out and paints the new text at the next frame.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return [done, performance.now() - start];
  }, { message: text, key: KEY, clone: CLONE });
  timings.page.push(done);
  timings.shown.push(shown);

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

console.log(`1 MiB encipher, median of ${rounds} rounds (ms):`);
console.log(`  page in Chromium, click to result message: ${median(timings.page).toFixed(1)}`);
console.log(`  page in Chromium, click to text painted:  ${median(timings.shown).toFixed(1)}`);
console.log(`  module alone under Node:                 ${median(timings.module).toFixed(1)}`);
console.log(`  sigilero-cli, whole process:             ${median(timings.cli).toFixed(1)}`);
