// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the web page's test suites and reports each: "module" (the module
// under Node against the core and sigilero-cli) and one suite per browser
// engine ("chromium", "firefox", "webkit": page.test.mjs in that engine).
// ctest runs one suite a test (web_module, web_chromium...); run alone it
// runs every suite, side by side, and prints each one's report whole as it
// ends, then a line per suite and the totals.
//
// usage: node tests/web/run.mjs [SUITE...]   (after the page is built: scripts/web.sh)
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { ENGINES } from './browsers.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SUITES = {
  module: { file: 'module.test.mjs', env: {} },
  ...Object.fromEntries(ENGINES.map((engine) => [engine, { file: 'page.test.mjs', env: { SIGILERO_WEB_ENGINES: engine } }])),
};

const asked = process.argv.slice(2);
const unknown = asked.filter((name) => !(name in SUITES));
if (unknown.length) {
  console.error(`run.mjs: no suite ${unknown.join(', ')} (suites: ${Object.keys(SUITES).join(', ')})`);
  process.exit(64);
}
const names = asked.length ? asked : Object.keys(SUITES);

function runSuite(name) {
  const { file, env } = SUITES[name];
  const start = Date.now();
  return new Promise((resolve) => {
    // No one test may wait for ever on a browser or driver that stopped
    // answering: four minutes is ten times the slowest test's time here.
    const child = spawn(process.execPath, ['--test', '--test-reporter=spec', '--test-timeout=240000', join(here, file)], {
      env: { ...process.env, ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (names.length === 1) process.stdout.write(chunk);
    });
    child.stderr.on('data', (chunk) => {
      output += chunk;
      if (names.length === 1) process.stderr.write(chunk);
    });
    child.on('close', (code, signal) => {
      const count = (word) => Number(output.match(new RegExp(`^ℹ ${word} (\\d+)$`, 'm'))?.[1] ?? 0);
      if (names.length > 1) process.stdout.write(`\n==== ${name}\n${output}`);
      resolve({ name, code: signal ? 1 : code, passed: count('pass'), failed: count('fail'), seconds: (Date.now() - start) / 1000 });
    });
  });
}

const results = await Promise.all(names.map(runSuite));
console.log('\nweb suites:');
for (const r of results) {
  const verdict = r.code === 0 ? 'ok' : `FAILED (exit ${r.code})`;
  console.log(`  ${r.name.padEnd(9)} ${String(r.passed).padStart(3)} passed, ${r.failed} failed, ${r.seconds.toFixed(1)} s  ${verdict}`);
}
const passed = results.reduce((n, r) => n + r.passed, 0);
const failed = results.reduce((n, r) => n + r.failed, 0);
console.log(`${passed} passed, ${failed} failed`);
process.exit(results.every((r) => r.code === 0) ? 0 : 1);
