// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page in a real browser (Debian's Chromium, headless, driven through
// playwright-core): a user's message, key and clone enciphered and compared
// with sigilero-cli, deciphered back; a document opened and saved; a key
// book the desktop saved opened and an entry chosen; and no request leaves
// the page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import { cliPath, oraclePath, pagePath, randomSource, toBytes, webDir } from './common.mjs';

const pageUrl = pathToFileURL(pagePath).href;
const shots = join(webDir, 'screenshots');
let browser;
let home;

before(async () => {
  home = mkdtempSync(join(tmpdir(), 'sigilero-page-test-'));
  mkdirSync(shots, { recursive: true });
  browser = await chromium.launch({
    executablePath: process.env.SIGILERO_CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--lang=es',
    ],
  });
});
after(async () => {
  await browser?.close();
  rmSync(home, { recursive: true, force: true });
});

// A fresh page (and profile) that records every request it makes.
async function openPage(viewport = { width: 1000, height: 1100 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready="true"]');
  return { context, page, requests, errors };
}

const cli = (args, input, env = {}) => {
  const run = spawnSync(cliPath, args, {
    input,
    env: { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: home, ...env },
    maxBuffer: 1 << 26,
  });
  assert.equal(run.status, 0, `sigilero-cli ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
};

// The text area's text as the core has it: CR LF line breaks.
const memoBytes = async (page) => toBytes((await page.inputValue('#memo')).replace(/\n/g, '\r\n'));
const status = (page) => page.$eval('#avisos', (e) => e.value);

// Every request is the page's own file: nothing goes to the network.
function expectNoNetwork(requests) {
  const others = requests.filter((url) => url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'));
  assert.deepEqual(others, []);
}

test('a message enciphered in the page is what sigilero-cli makes, and comes back', async () => {
  const { context, page, requests, errors } = await openPage();
  assert.equal(await page.inputValue('#clon'), '6038172945');

  await page.click('#memo');
  await page.keyboard.type('Nos vemos mañana\ten la estación.');
  await page.keyboard.press('Enter');
  await page.keyboard.type('¿A las 9? ¡Sí! 😀');
  assert.equal(await page.inputValue('#memo'), 'Nos vemos mañana\ten la estación.\n¿A las 9? ¡Sí! ?');
  await page.fill('#clave', 'Ab3dE');
  await page.fill('#clon', '');
  await page.click('#clon');
  await page.keyboard.type('12x');
  assert.equal(await status(page), ' Solo caracteres numéricos !!! ');
  await page.keyboard.type('34567890');
  assert.equal(await page.inputValue('#clon'), '1234567890');

  const message = await memoBytes(page);
  await page.click('#cifrar');
  assert.equal(await status(page), ' _MENSAJE_CIFRADO_  !!! ');
  assert.equal(await page.inputValue('#clave'), 'Ab3dE');
  const cipher = await memoBytes(page);
  const expected = cli(['encipher'], message, { SIGILERO_KEY: 'Ab3dE', SIGILERO_CLONE: '1234567890' });
  assert.deepEqual(cipher, expected);

  await page.click('#cifrar');
  assert.equal(await status(page), ' Está ya -CIFRADO- el mensaje !!! ');
  await page.click('#descifrar');
  assert.equal(await status(page), ' _MENSAJE_DESCIFRADO_  !!! ');
  // The pass leaves out tabs, as it leaves out every control but the line break.
  assert.deepEqual(await memoBytes(page), toBytes('Nos vemos mañanaen la estación.\r\n¿A las 9? ¡Sí! ?\r\n'));

  await page.click('#filtrar');
  // The filter shows its progress message for a frame before it works.
  await page.waitForFunction(() => !document.querySelector('#avisos').value.startsWith(' Filtrando'));
  assert.equal(await status(page), ' Ya se ha Filtrado Texto ASCII !!! ');
  assert.equal(await page.inputValue('#memo'), 'Nos vemos mananaen la estacion.\nA las 9? Si! ?\n');

  await page.click('#borrar');
  assert.deepEqual(
    [await page.inputValue('#memo'), await status(page), await page.inputValue('#clave'), await page.inputValue('#clon')],
    ['', '', '  ?', '6038172945'],
  );
  await page.click('#cifrar');
  assert.equal(await status(page), ' No hay Texto a procesar !!! ');

  // Storage and connections: nothing kept, and the policy stops a fetch
  // before it leaves.
  const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
  assert.deepEqual(kept, ['', 0, 0]);
  const fetched = await page.evaluate(() =>
    fetch('http://127.0.0.1:9/').then(() => 'fetched', (error) => `refused: ${error.name}`));
  assert.equal(fetched, 'refused: TypeError');
  expectNoNetwork(requests);
  assert.deepEqual(errors, []);
  await context.close();
});

test('documents open as the window reads them and save as Windows-1252 with CR LF', async () => {
  const { context, page, requests } = await openPage();
  await page.setInputFiles('#abrir-documento', {
    name: 'carta.txt', mimeType: 'text/plain', buffer: Buffer.from('Querida Ñusta:\nte espero → allí.\r\nAdiós', 'utf8'),
  });
  await page.waitForFunction(() => document.querySelector('#memo').value !== '');
  assert.equal(await page.inputValue('#memo'), 'Querida Ñusta:\nte espero ? allí.\nAdiós');
  assert.equal(await status(page), ' Leído como UTF-8: 1 caracteres cambiados por ? ');
  assert.equal(await page.inputValue('#clave'), '  ?');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#guardar')]);
  assert.equal(download.suggestedFilename(), 'carta.txt');
  const saved = readFileSync(await download.path());
  assert.deepEqual(saved, toBytes('Querida Ñusta:\r\nte espero ? allí.\r\nAdiós'));
  assert.equal(await status(page), ' Recordar no olvidar la clave!!! ');
  expectNoNetwork(requests);
  await context.close();
});

test('a 1 MiB document opened and enciphered in the page is what sigilero-cli makes, and deciphers alike', async () => {
  const { context, page } = await openPage();
  // A long letter with every kind of line break, tabs and the accents that
  // the cipher always gives back, in Windows-1252, ending in a letter (so
  // that nothing is trimmed off).
  const rnd = randomSource(31);
  const words = ['Querida', 'mañana', 'estación', 'café', 'Ñandú', '¿Qué?', '¡Vale!', 'pingüino',
    'Árbol', 'a', 'las', '9.30', 'él', 'tú', '€', 'ÉXITO', 'calle 7', '\t'];
  const breaks = ['\r\n', '\n', '\r', '\r\n\r\n', '\n\r'];
  let letter = '';
  while (letter.length < 1 << 20) letter += rnd.pick(words) + (rnd.int(9) === 0 ? rnd.pick(breaks) : ' ');
  const file = toBytes(`${letter.slice(0, (1 << 20) - 1)}z`);
  await page.setInputFiles('#abrir-documento', { name: 'larga.txt', mimeType: 'text/plain', buffer: file });
  await page.waitForFunction(() => document.querySelector('#memo').value !== '');
  await page.fill('#clave', 'Ab3dE');
  const key = { SIGILERO_KEY: 'Ab3dE', SIGILERO_CLONE: '6038172945' };

  await page.click('#cifrar');
  await page.waitForFunction(() => document.querySelector('#avisos').value === ' _MENSAJE_CIFRADO_  !!! ');
  const cipher = cli(['encipher'], file, key);
  assert.ok((await memoBytes(page)).equals(cipher), 'the page\'s cipher text is sigilero-cli\'s');

  await page.click('#descifrar');
  await page.waitForFunction(() => document.querySelector('#avisos').value === ' _MENSAJE_DESCIFRADO_  !!! ');
  assert.ok((await memoBytes(page)).equals(cli(['decipher'], cipher, key)), 'the page deciphers as sigilero-cli');
  await context.close();
});

test('a key book saved by the desktop opens read-only and an entry fills the fields', async () => {
  // The book as the key-book window saves it, from the core's own calls.
  const entries = 'Ana\t6210889350\tC1VhE\tMadrid, martes\n' + 'Zoe\t0123456789\t47213\tx';
  const pages = ['1', '3'];
  const lines = entries.split('\n').map((line, i) => `${pages[i]}\t${line}`).join('\n');
  const input = Buffer.concat([
    Buffer.from('B'), Buffer.from([2, 0, 0, 0]),
    ...[Buffer.from('K3Y9Z'), Buffer.from('5172093846'), Buffer.from(lines)].flatMap((s) => {
      const size = Buffer.alloc(4);
      size.writeUInt32LE(s.length);
      return [size, s];
    }),
  ]);
  const made = spawnSync(oraclePath, { input }).stdout;
  const book = made.subarray(4, 4 + made.readUInt32LE(0));
  assert.ok(book.length > 50);

  const { context, page, requests } = await openPage({ width: 360, height: 780 });
  await page.setInputFiles('#archivo-libro', { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: book });
  await page.click('#clave-acceso');
  await page.keyboard.type('k3y9a');
  assert.equal(await page.inputValue('#clave-acceso'), 'K3Y9A');
  await page.click('#abrir-libro');
  await page.waitForFunction(() => document.querySelector('#libro-aviso').value !== '');
  assert.equal(await page.$eval('#libro-aviso', (e) => e.value), '                   _Clave Incorrecta !!!');

  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#abrir-libro');
  await page.waitForSelector('.entry');
  assert.equal(await page.$eval('#libro-aviso', (e) => e.value), '                    _Clave Correcta !!!');
  assert.deepEqual(await page.$$eval('#paginas h3', (h) => h.map((e) => e.textContent)), [
    'Página 001', 'Página 002', 'Página 003', 'Página 004', 'Página 005', 'Página 006', 'Página 007',
  ]);
  await page.getByRole('button', { name: /^Zoe: clon 0123456789, clave 47213/ }).click();
  assert.deepEqual([await page.inputValue('#clon'), await page.inputValue('#clave')], ['0123456789', '47213']);

  // A phone's width: nothing wider than the screen.
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `the page is ${width} px wide on a 360 px screen`);
  await page.screenshot({ path: join(shots, 'phone.png'), fullPage: true });
  expectNoNetwork(requests);
  await context.close();
});

test('every control has a label, and the page as a user sees it', async () => {
  const { context, page } = await openPage();
  const unlabelled = await page.$$eval('input, textarea', (controls) =>
    controls.filter((c) => c.labels.length === 0).map((c) => c.id));
  assert.deepEqual(unlabelled, []);
  await page.fill('#memo', 'Hola, mañana a las 9.\n¿Quién? ¡Ñandú!');
  await page.fill('#clave', 'Ab3dE');
  await page.click('#cifrar');
  await page.screenshot({ path: join(shots, 'desktop.png'), fullPage: true });
  await context.close();
});

test('a long text shows the processing message while it is enciphered', async () => {
  const { context, page } = await openPage();
  // Long enough to be shown as being worked on (as if pasted).
  await page.$eval('#memo', (memo) => {
    memo.value = 'Una línea larga de un mensaje largo.\n'.repeat(600);
  });
  await page.fill('#clave', 'Ab3dE');
  await page.evaluate(() => {
    window.shown = [];
    const avisos = document.querySelector('#avisos');
    new MutationObserver(() => window.shown.push(avisos.value)).observe(avisos, {
      childList: true, characterData: true, subtree: true,
    });
  });
  await page.click('#cifrar');
  await page.waitForFunction(() => window.shown.includes(' _MENSAJE_CIFRADO_  !!! '));
  const shown = await page.evaluate(() => window.shown.filter((m) => m !== ''));
  assert.deepEqual(shown, [' Procesando bits con el Polarizandor Cuántico++!!! ', ' _MENSAJE_CIFRADO_  !!! ']);
  await context.close();
});
