// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Puts the page together: the page's HTML with its style, its script, the
// module (WebAssembly inside) and the program's icon written into it, and a
// Content-Security-Policy that allows exactly those inline parts by their
// hashes, images only from data: addresses (the icon) and no connection of
// any kind.
//
// usage: node make_page.mjs PAGE_HTML MODULE_JS OUTPUT_HTML
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [pagePath, modulePath, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error('usage: node make_page.mjs PAGE_HTML MODULE_JS OUTPUT_HTML');
  process.exit(64);
}
const folder = dirname(pagePath);
const style = readFileSync(join(folder, 'page.css'), 'utf8');
const scripts = [readFileSync(modulePath, 'utf8'), readFileSync(join(folder, 'page.js'), 'utf8')];
// The page's own icon: without one, a browser asks the server for
// favicon.ico, which the policy would refuse (and say so on the console).
const icon = readFileSync(join(folder, '../../resources/images/icono.svg')).toString('base64');

for (const [name, text] of [['style', style], ['script', scripts.join('')]]) {
  if (new RegExp(`</${name}`, 'i').test(text)) {
    console.error(`make_page.mjs: the ${name} holds "</${name}" and would end its element early`);
    process.exit(1);
  }
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${scripts.map(hash).join(' ')} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  'img-src data:',
  "connect-src 'none'",
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');

let page = readFileSync(pagePath, 'utf8');
const parts = {
  '@POLICY@': policy,
  '@STYLE@': `<style>${style}</style>`,
  '@ICON@': `data:image/svg+xml;base64,${icon}`,
  '@SCRIPTS@': scripts.map((text) => `<script>${text}</script>`).join('\n'),
};
for (const [mark, text] of Object.entries(parts)) {
  if (!page.includes(mark)) {
    console.error(`make_page.mjs: ${pagePath} lacks ${mark}`);
    process.exit(1);
  }
  page = page.replace(mark, () => text);
}
writeFileSync(outputPath, page);
