// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page in a real browser (Debian's Chromium, headless, driven through
// playwright-core): a user's message, key and clone enciphered and compared
// with sigilero-cli, deciphered back; documents opened, dropped and saved
// under names for what they hold; a key book the desktop saved opened,
// edited, saved and read back by sigilero-cli; the print; and no request
// leaves the page, nothing is stored and the console stays silent.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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

// A fresh page (and profile) that records every request it makes, every
// uncaught error and every console message of the page's (its policy's
// reports included).
async function openPage(viewport = { width: 1000, height: 1100 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => errors.push(`${message.type()}: ${message.text().slice(0, 200)}`));
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready="true"]');
  return { context, page, requests, errors };
}

// A file dropped on `selector` as a user drags it from the file manager:
// the drag events with a DataTransfer that holds it. Gives whether the page
// took the drop from the browser (which would otherwise open the file).
const dropFile = (page, selector, name, bytes) =>
  page.evaluate(
    ({ selector, name, bytes }) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/plain' }));
      const target = document.querySelector(selector);
      let taken = true;
      for (const type of ['dragenter', 'dragover', 'drop']) {
        const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer });
        target.dispatchEvent(event);
        if (type !== 'dragenter') taken &&= event.defaultPrevented;
      }
      return taken;
    },
    { selector, name, bytes: [...bytes] },
  );

// A download started by clicking `selector`: its name and bytes, from the
// browser's download folder.
async function downloadOf(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// The key book as the key-book window saves it, from the core's own calls:
// entries of [page, name, clone, key, remark].
function desktopBook(key, entries) {
  const lines = entries.map((e) => e.join('\t')).join('\n');
  const input = Buffer.concat([
    Buffer.from('B'), Buffer.from([entries.length, 0, 0, 0]),
    ...[Buffer.from(key), Buffer.from('5172093846'), Buffer.from(lines)].flatMap((s) => {
      const size = Buffer.alloc(4);
      size.writeUInt32LE(s.length);
      return [size, s];
    }),
  ]);
  const made = spawnSync(oraclePath, { input }).stdout;
  return made.subarray(4, 4 + made.readUInt32LE(0));
}

// A key-book file whose book text is `text` (CR LF lines) as it stands,
// enciphered under `key` and the book clone by the core's encipher pass:
// how a book cut short reads once deciphered.
function bookOfText(key, text) {
  const input = Buffer.concat([
    Buffer.from('E'), Buffer.from([2, 0, 0, 0]),
    ...[Buffer.from(text, 'latin1'), Buffer.from(key), Buffer.from('5172093846')].flatMap((s) => {
      const size = Buffer.alloc(4);
      size.writeUInt32LE(s.length);
      return [size, s];
    }),
  ]);
  const answer = spawnSync(oraclePath, { input }).stdout;
  const strings = [];
  for (let at = 0; at < answer.length && strings.length < 5;) {
    const size = answer.readUInt32LE(at);
    strings.push(answer.subarray(at + 4, at + 4 + size));
    at += 4 + size;
  }
  assert.equal(strings[0].toString(), 'done', strings[1]?.toString());
  return strings[3];
}

const bookMessage = (page) => page.$eval('#libro-aviso', (e) => e.value);
const bookError = (page) => page.$eval('#libro-error', (e) => (e.hidden ? '' : e.textContent));
const shownEntries = (page) => page.$$eval('#entradas .entry', (list) => list.map((e) => e.textContent));
async function fillEntry(page, [name, clone, key, remark]) {
  await page.fill('#nombre', name);
  await page.fill('#clon-entrada', clone);
  await page.fill('#clave-entrada', key);
  await page.fill('#observ', remark);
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
  // The filter shows its working message for one paint first; on a busy
  // machine that paint may not have passed yet when the click returns.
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
  // before it leaves (and says so on the console, as it would say of any
  // fetch the page tried itself).
  assert.deepEqual(errors, []);
  const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
  assert.deepEqual(kept, ['', 0, 0]);
  const fetched = await page.evaluate(() =>
    fetch('http://127.0.0.1:9/').then(() => 'fetched', (error) => `refused: ${error.name}`));
  assert.equal(fetched, 'refused: TypeError');
  expectNoNetwork(requests);
  assert.equal(errors.length, 2);
  assert.deepEqual(errors.filter((e) => !e.includes("'http://127.0.0.1:9/'") && !e.includes(' http://127.0.0.1:9/.')), []);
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

test('a key book saved by the desktop opens, and an entry goes to the message in two steps', async () => {
  const book = desktopBook('K3Y9Z', [
    [1, 'Ana', '6210889350', 'C1VhE', 'Madrid, martes'],
    [3, 'Zoe', '0123456789', '47213', 'x'],
  ]);
  assert.ok(book.length > 50);

  const { context, page, requests, errors } = await openPage({ width: 360, height: 780 });
  await page.click('#abrir-libro');
  assert.equal(await bookMessage(page), 'Aún no hay libro de claves: pulse «Nueva Lista» para empezar uno.');
  await page.setInputFiles('#archivo-libro', { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: book });
  assert.equal(await page.textContent('#archivo-libro-nombre'), 'Safety_Copy.txt');
  await page.click('#clave-acceso');
  await page.keyboard.type('k3y9a');
  assert.equal(await page.inputValue('#clave-acceso'), 'K3Y9A');
  await page.click('#abrir-libro');
  await page.waitForFunction(() => document.querySelector('#libro-aviso').value.includes('Clave'));
  assert.equal(await bookMessage(page), '                   _Clave Incorrecta !!!');
  assert.equal(await page.isHidden('#libro'), true);
  // A book clone the cipher cannot convert is an error, told once: in the
  // error line, as the window's error report; the message line keeps its text.
  await page.fill('#clon-libro', '0000000000');
  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#abrir-libro');
  await page.waitForSelector('#libro-error:not([hidden])');
  assert.equal(await bookError(page), "'' is not a valid integer value");
  assert.equal(await bookMessage(page), '                   _Clave Incorrecta !!!');
  assert.equal(await page.isHidden('#libro'), true);
  await page.fill('#clon-libro', '5172093846');

  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#abrir-libro');
  await page.waitForSelector('.entry');
  assert.equal(await bookMessage(page), '                    _Clave Correcta !!!');
  assert.deepEqual(await page.$$eval('[role="tab"]', (tabs) => tabs.map((t) => t.textContent)), [
    ' 001', ' 002', ' 003', ' 004', ' 005', ' 006', ' 007',
  ]);
  assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid, martes']);
  // The arrow keys go round the pages, as the window's notebook does.
  await page.focus('#pestana-1');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.getAttribute('#pestana-7', 'aria-selected'), 'true');
  await page.click('#pestana-3');
  await page.getByRole('button', { name: /^Zoe: clon 0123456789, clave 47213/ }).click();
  assert.deepEqual(
    await Promise.all(['#nombre', '#clon-entrada', '#clave-entrada', '#observ'].map((f) => page.inputValue(f))),
    ['Zoe', '0123456789', '47213', 'x'],
  );
  // Nothing goes to the message before the confirm.
  await page.click('#enviar');
  assert.equal(await page.textContent('#entrar'), 'Clon y Clave al Sigilero');
  assert.deepEqual([await page.inputValue('#nombre'), await page.inputValue('#observ')], ['', '']);
  assert.equal(await page.inputValue('#clon'), '6038172945');
  await page.click('#entrar');
  assert.deepEqual([await page.inputValue('#clon'), await page.inputValue('#clave')], ['0123456789', '47213']);
  assert.equal(await page.isDisabled('#entrar'), true);

  // A phone's width: nothing wider than the screen.
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `the page is ${width} px wide on a 360 px screen`);
  await page.screenshot({ path: join(shots, 'phone.png'), fullPage: true });
  expectNoNetwork(requests);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a key book kept in the page: added, changed, deleted, saved and read back', async () => {
  const { context, page, requests, errors } = await openPage({ width: 390, height: 844 });
  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#nueva-lista');
  assert.equal(await page.getAttribute('#pestana-1', 'aria-selected'), 'true');
  assert.deepEqual(await page.$$eval('#entradas li', (l) => l.map((e) => e.textContent)), ['(vacía)']);

  // An add: the fields show the book's form (accents made plain) once armed,
  // and the line goes to the end of the page, out of order.
  await page.click('#anadir');
  await fillEntry(page, ['Zoe', '0123456789', '47213', 'x']);
  assert.equal(await page.textContent('#entrar'), 'Añadir Datos');
  await page.click('#entrar');
  await fillEntry(page, ['Ñandú', '1234567890', 'Ab3dÉ', 'Mañana, señal']);
  await page.click('#anadir');
  assert.deepEqual(
    await Promise.all(['#nombre', '#clave-entrada', '#observ'].map((f) => page.inputValue(f))),
    ['Nandu', 'Ab3dE', 'Manana, senal'],
  );
  await page.click('#entrar');
  assert.deepEqual(await shownEntries(page), [
    'Zoe        0123456789 47213 x', 'Nandu      1234567890 Ab3dE Manana, senal',
  ]);
  // The fields' lengths are the entry line's columns.
  assert.deepEqual(
    await Promise.all(['#nombre', '#clon-entrada', '#clave-entrada', '#observ'].map((f) =>
      page.$eval(f, (e) => e.maxLength))),
    [10, 10, 5, 22],
  );

  // What the book could not give back is refused, with the window's words.
  await page.click('#anadir');
  await fillEntry(page, ['¿Quién?', '', '', '']);
  await page.click('#entrar');
  assert.equal(await bookError(page),
    'El libro no puede guardar esta entrada: no admite «¿». Guarda las letras con acento, ' +
    'diéresis, tilde o cedilla sin ellos, y de los demás caracteres solo los ASCII.');
  assert.equal((await shownEntries(page)).length, 2);
  await page.click('#reset');

  // A change keeps the line's place; a delete with none chosen says so.
  await page.getByRole('button', { name: /^Zoe:/ }).click();
  await page.click('#cambiar');
  await page.fill('#observ', 'prima');
  await page.click('#entrar');
  assert.deepEqual(await shownEntries(page), [
    'Zoe        0123456789 47213 prima', 'Nandu      1234567890 Ab3dE Manana, senal',
  ]);
  // A page picked keeps its chosen entry, as the window's lists do; on a
  // page with none, a delete says so at once and arms nothing.
  await page.click('#pestana-2');
  await page.click('#pestana-1');
  assert.equal(await page.getAttribute('.entry[aria-pressed="true"]', 'aria-label'),
    'Zoe: clon 0123456789, clave 47213, prima');
  await page.click('#pestana-2');
  await fillEntry(page, ['x', '', '', '']);
  await page.click('#borrar-entrada');
  assert.equal(await bookMessage(page),
    'Elija en la lista la entrada que quiere cambiar o borrar: en esta página no hay ninguna elegida.');
  assert.equal(await page.isDisabled('#entrar'), true);
  await page.click('#pestana-1');
  assert.equal(await bookMessage(page), '');
  await page.getByRole('button', { name: /^Nandu:/ }).click();
  await page.click('#borrar-entrada');
  await page.click('#entrar');
  assert.deepEqual(await shownEntries(page), ['Zoe        0123456789 47213 prima']);
  await page.click('#pestana-7');
  await page.click('#anadir');
  await fillEntry(page, ['Ana', '6210889350', 'C1VhE', 'Madrid']);
  await page.click('#entrar');

  // Leaving asks while the changes are only in the page.
  const leave = [];
  const asked = new Promise((resolve) => {
    page.on('dialog', async (dialog) => {
      leave.push(dialog.type());
      await dialog.dismiss();
      resolve();
    });
  });
  await page.close({ runBeforeUnload: true });
  // The question arrives on its own; a page that never asks fails here.
  await Promise.race([asked, new Promise((resolve) => setTimeout(resolve, 10000))]);
  assert.deepEqual(leave, ['beforeunload']);
  assert.equal(page.isClosed(), false);
  page.removeAllListeners('dialog');

  const saved = await downloadOf(page, '#guardar-libro');
  assert.equal(saved.name, 'Safety_Copy.txt');
  const path = join(home, 'page-book.txt');
  writeFileSync(path, saved.bytes);
  assert.equal(
    cli(['book', 'list', '--access-key', 'K3Y9Z', '--file', path]).toString(),
    '1\tZoe\t0123456789\t47213\tprima\n7\tAna\t6210889350\tC1VhE\tMadrid\n',
  );

  // A new access key: the same checks as the access button, and the
  // window's question before the book is sealed under it.
  await page.fill('#clave-acceso', 'NUEV0');
  await page.click('#abrir-libro');
  assert.equal(await bookMessage(page), '                    _Cambio de clave !!!');
  const questions = [];
  page.once('dialog', async (dialog) => {
    questions.push(dialog.message());
    await dialog.accept();
  });
  const renewed = await downloadOf(page, '#guardar-libro');
  assert.deepEqual(questions, [
    'El libro se cifrará con la nueva clave de acceso «NUEV0». Sin ella no podrá volver a abrirlo. ¿Salvar el libro?',
  ]);
  writeFileSync(path, renewed.bytes);
  assert.match(cli(['book', 'list', '--access-key', 'NUEV0', '--file', path]).toString(), /^1\tZoe/);
  // Saved: leaving asks nothing now, and nothing was kept in the browser.
  const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
  assert.deepEqual(kept, ['', 0, 0]);
  // The page closes, or asks first (and stays, the question dismissed).
  const closed = Promise.race([
    page.waitForEvent('close').then(() => 'closed'),
    page.waitForEvent('dialog').then(async (dialog) => {
      await dialog.dismiss();
      return `asked: ${dialog.type()}`;
    }),
  ]);
  await page.close({ runBeforeUnload: true });
  assert.equal(await closed, 'closed');

  // The saved book opens again in a fresh page, each page sorted.
  const again = await openPage();
  await again.page.setInputFiles('#archivo-libro', { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: renewed.bytes });
  await again.page.fill('#clave-acceso', 'NUEV0');
  await again.page.click('#abrir-libro');
  await again.page.waitForSelector('.entry');
  assert.deepEqual(await shownEntries(again.page), ['Zoe        0123456789 47213 prima']);
  expectNoNetwork(requests);
  assert.deepEqual([...errors, ...again.errors], []);
  await again.context.close();
  await context.close();
});

test('files dropped on the page open in the page', async () => {
  const { context, page, errors } = await openPage();
  // A letter written on Windows: Windows-1252, CR LF and a tab.
  const letter = toBytes('Querida Ñusta:\r\n\tnos vemos mañana en la estación.\r\n');
  assert.equal(await dropFile(page, '#memo', 'carta.txt', letter), true);
  await page.waitForFunction(() => document.querySelector('#memo').value !== '');
  assert.equal(await page.inputValue('#memo'), 'Querida Ñusta:\n\tnos vemos mañana en la estación.\n');
  assert.equal(await page.inputValue('#clave'), '  ?');

  // Typed text is not lost without a question: Cancelar keeps it.
  await page.click('#memo');
  await page.keyboard.press('End');
  await page.keyboard.type('Un abrazo.');
  const typed = await page.inputValue('#memo');
  const second = Buffer.from('Segunda carta\nen UTF-8: ¡olé!', 'utf8');
  await dropFile(page, '#memo', 'l2.txt', second);
  await page.waitForSelector('#pregunta[open]');
  assert.equal(await page.textContent('#pregunta-texto'), '¿Salvar el texto actual antes de traer otro?');
  await page.click('#pregunta button[value="cancelar"]');
  assert.equal(await page.inputValue('#memo'), typed);
  await dropFile(page, '#memo', 'l2.txt', second);
  await page.waitForSelector('#pregunta[open]');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#pregunta:not([open])', { state: 'attached' });
  assert.equal(await page.inputValue('#memo'), typed);
  // Salvar downloads the text, then opens the new file.
  await dropFile(page, '#memo', 'l2.txt', second);
  await page.waitForSelector('#pregunta[open]');
  const [download] = await Promise.all([
    page.waitForEvent('download'), page.click('#pregunta button[value="salvar"]'),
  ]);
  assert.equal(download.suggestedFilename(), 'carta.txt');
  assert.deepEqual(readFileSync(await download.path()), toBytes(typed.replace(/\n/g, '\r\n')));
  await page.waitForFunction(() => document.querySelector('#memo').value.startsWith('Segunda'));
  assert.equal(await status(page), ' Leído como UTF-8 ');
  // Text that came from a file asks nothing.
  await dropFile(page, '#memo', 'carta.txt', letter);
  await page.waitForFunction(() => document.querySelector('#memo').value.startsWith('Querida'));
  assert.equal(await page.isVisible('#pregunta'), false);

  // Anywhere else a dropped file does nothing, and the browser does not
  // open it either.
  const before = await page.inputValue('#memo');
  assert.equal(await dropFile(page, 'h1', 'otra.txt', second), true);
  assert.equal(await dropFile(page, '#clave', 'otra.txt', second), true);
  assert.equal(await page.inputValue('#memo'), before);
  assert.equal(await page.inputValue('#clave'), '  ?');

  // A key-book file dropped on the key book opens as "Abrir libro de claves".
  const book = desktopBook('K3Y9Z', [[2, 'Ana', '6210889350', 'C1VhE', 'Madrid']]);
  await page.fill('#clave-acceso', 'K3Y9Z');
  assert.equal(await dropFile(page, '#titulo-libro', 'Safety_Copy.txt', book), true);
  await page.waitForFunction(() => document.querySelector('#libro-aviso').value !== '');
  assert.equal(await bookMessage(page), '                    _Clave Correcta !!!');
  await page.click('#pestana-2');
  assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid']);
  assert.equal(context.pages().length, 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a key book cut short says it is damaged and shows what could be read', async () => {
  const sound = 'K3Y9Z\r\n~~~\r\nAna        6210889350 C1VhE Madrid\r\nZoe        0123456789 47213 x\r\n'
    + '~~~\r\nNico       1111111111 zzzzz\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^';
  const cases = [
    { name: 'end line gone', text: sound.slice(0, sound.lastIndexOf('\r\n^^^^')), page2: ['Nico       1111111111 zzzzz'] },
    { name: 'page cut mid-line', text: sound.slice(0, sound.indexOf('Nico') + 13), page2: ['Nico       11'] },
  ];
  const { context, page, errors } = await openPage();
  for (const c of cases) {
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.setInputFiles('#archivo-libro', {
      name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: bookOfText('K3Y9Z', c.text),
    });
    await page.fill('#clave-acceso', 'K3Y9Z');
    await page.click('#abrir-libro');
    await page.waitForSelector('.entry');
    assert.equal(await bookMessage(page), 'El libro de claves está dañado.', c.name);
    assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid', 'Zoe        0123456789 47213 x'], c.name);
    await page.click('#pestana-2');
    assert.deepEqual(await shownEntries(page), c.page2, c.name);
  }
  // The sound book still opens as sound.
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  await page.setInputFiles('#archivo-libro', {
    name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: bookOfText('K3Y9Z', sound),
  });
  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#abrir-libro');
  await page.waitForSelector('.entry');
  assert.equal(await bookMessage(page), '                    _Clave Correcta !!!');
  assert.deepEqual(errors, []);
  await context.close();
});

// Whether closing the page asks first (the question dismissed: the page
// stays) or the page closes.
async function closeAsks(page) {
  const closed = Promise.race([
    page.waitForEvent('close').then(() => false),
    page.waitForEvent('dialog').then(async (dialog) => {
      await dialog.dismiss();
      return dialog.type() === 'beforeunload';
    }),
  ]);
  await page.close({ runBeforeUnload: true });
  return closed;
}

test('a message typed and not saved is not lost to a closed page without a question', async () => {
  const { context, page, errors } = await openPage();
  await page.click('#memo');
  await page.keyboard.type('Nos vemos mañana en la estación.');
  assert.equal(await closeAsks(page), true);
  assert.equal(page.isClosed(), false);
  // Enciphered and not saved: still only in the page.
  await page.fill('#clave', 'Ab3dE');
  await page.click('#cifrar');
  assert.equal(await status(page), ' _MENSAJE_CIFRADO_  !!! ');
  assert.equal(await closeAsks(page), true);
  // Saved: the download holds it, and the page closes without asking.
  await downloadOf(page, '#guardar');
  assert.deepEqual(errors, []);
  assert.equal(await closeAsks(page), false);
  await context.close();
});

test('downloads are named for what they hold', async () => {
  const { context, page, errors } = await openPage();
  await page.fill('#memo', 'Nos vemos mañana en la estación.');
  await page.fill('#clave', 'Ab3dE');
  await page.click('#cifrar');
  assert.equal((await downloadOf(page, '#guardar')).name, 'mensaje-cifrado.txt');

  await page.setInputFiles('#abrir-documento', {
    name: 'l2.txt', mimeType: 'text/plain', buffer: toBytes('Hola, ¿qué tal?\r\nBien.'),
  });
  await page.waitForFunction(() => document.querySelector('#memo').value.startsWith('Hola'));
  assert.equal((await downloadOf(page, '#guardar')).name, 'l2.txt');
  await page.fill('#clave', 'Ab3dE');
  await page.click('#cifrar');
  const cipher = await downloadOf(page, '#guardar');
  assert.equal(cipher.name, 'l2-cifrado.txt');
  assert.deepEqual(cipher.bytes, await memoBytes(page));
  await page.click('#descifrar');
  assert.equal((await downloadOf(page, '#guardar')).name, 'l2-descifrado.txt');
  await page.click('#memo');
  await page.keyboard.type('x');
  assert.equal((await downloadOf(page, '#guardar')).name, 'l2.txt');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a clean start under the policy, and Spanish file choosers', async () => {
  const { context, page, errors } = await openPage({ width: 390, height: 844 });
  assert.deepEqual(errors, []);
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  assert.match(policy, /default-src 'none'/);
  assert.match(policy, /connect-src 'none'/);
  assert.doesNotMatch(policy, /unsafe-inline|data:/);

  // The choosers are Spanish buttons over the browser's own chooser.
  for (const [input, caption] of [['#abrir-documento', 'Abrir documento'], ['#archivo-libro', 'Elegir archivo…']]) {
    const button = page.locator(`label.file-button[for="${input.slice(1)}"]`);
    assert.equal(await button.textContent(), caption);
    assert.equal(await button.isVisible(), true);
    const box = await page.locator(input).boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, `${input} shows the native button`);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), button.click()]);
    assert.equal(chooser.element() !== null, true);
  }
  const names = await page.$$eval('input[type="file"]', (inputs) =>
    inputs.map((i) => [...i.labels].map((l) => l.textContent.trim()).join(' ')));
  assert.deepEqual(names, ['Abrir documento', 'Archivo del libro Elegir archivo…']);
  await page.getByLabel('Archivo del libro').setInputFiles({ name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: Buffer.from('x') });
  assert.equal(await page.textContent('#archivo-libro-nombre'), 'Safety_Copy.txt');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the print has the window\'s lines and blocks, through the browser\'s print', async () => {
  const { context, page, errors } = await openPage();
  await page.evaluate(() => {
    window.printed = 0;
    window.print = () => ++window.printed;
  });
  await page.fill('#memo', '  \n\t ');
  await page.click('#imprimir');
  assert.equal(await status(page), ' No hay texto para Imprimir !!! ');
  assert.equal(await page.evaluate(() => window.printed), 0);

  const lines = Array.from({ length: 61 }, (_, i) => `Línea ${i + 1} del mensaje, señal ${i % 7}`);
  await page.fill('#memo', `${lines.join('\n')}\n`);
  await page.click('#imprimir');
  assert.equal(await page.evaluate(() => window.printed), 1);
  const printed = (await page.textContent('#impresion')).split('\n');
  const margin = ' '.repeat(12);
  assert.deepEqual(printed, [
    ...Array(9).fill(''), ...lines.slice(0, 59).map((l) => margin + l), ...Array(4).fill(''),
    ...lines.slice(59).map((l) => margin + l), '',
  ]);
  // On paper only the printed lines show, in pages the browser fills.
  await page.emulateMedia({ media: 'print' });
  assert.deepEqual(
    [await page.isVisible('#impresion'), await page.isVisible('main'), await page.isVisible('header')],
    [true, false, false],
  );
  const pdf = (await page.pdf({ format: 'A4' })).toString('latin1');
  assert.ok((pdf.match(/\/Type\s*\/Page[^s]/g) ?? []).length >= 2);
  assert.deepEqual(errors, []);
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

test('a paste that changed characters says how many in the message line', async () => {
  const { context, page, errors } = await openPage();
  const status = (p) => p.$eval('#avisos', (avisos) => avisos.value);
  // As the browser pastes: the text goes in at the caret, then the input
  // event that names it a paste.
  const paste = (text) =>
    page.$eval(
      '#memo',
      (memo, pasted) => {
        memo.focus();
        memo.setRangeText(pasted, memo.selectionStart, memo.selectionEnd, 'end');
        memo.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', bubbles: true }));
      },
      text,
    );
  await paste('Hola Łukasz 😀 → fin');
  assert.equal(await page.inputValue('#memo'), 'Hola ?ukasz ? ? fin');
  assert.equal(await status(page), ' Pegado: 3 caracteres cambiados por ? ');
  await paste(' ¿Qué? ✓');
  assert.equal(await page.inputValue('#memo'), 'Hola ?ukasz ? ? fin ¿Qué? ?');
  assert.equal(await status(page), ' Pegado: 1 caracteres cambiados por ? ');
  // A paste the cipher carries whole, and typing, say nothing.
  await paste(' mañana');
  assert.equal(await status(page), '');
  await page.type('#memo', ' ok');
  assert.equal(await status(page), '');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a character refused in the clone leaves it as it was, selection and caret included', async () => {
  const { context, page, errors } = await openPage();
  const status = () => page.$eval('#avisos', (avisos) => avisos.value);
  const clone = () =>
    page.$eval('#clon', (field) => [field.value, field.selectionStart, field.selectionEnd]);
  // "12", Left, "a", "3": the refused letter keeps the caret where it was.
  await page.fill('#clon', '');
  await page.type('#clon', '12');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('a');
  assert.deepEqual(await clone(), ['12', 1, 1]);
  assert.equal(await status(), ' Solo caracteres numéricos !!! ');
  await page.keyboard.type('3');
  assert.deepEqual(await clone(), ['132', 2, 2]);
  assert.equal(await status(), '');
  // A letter over the whole clone, or over a part of it, keeps it and its
  // selection.
  await page.fill('#clon', '2718281828');
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('o');
  assert.deepEqual(await clone(), ['2718281828', 0, 10]);
  await page.keyboard.press('End');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Shift+ArrowLeft');
  await page.keyboard.type('x');
  assert.deepEqual(await clone(), ['2718281828', 6, 7]);
  await page.keyboard.type('5');
  assert.deepEqual(await clone(), ['2718285828', 7, 7]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('characters typed that Windows-1252 lacks are counted as a paste\'s are', async () => {
  const { context, page, errors } = await openPage();
  await page.type('#memo', 'Saludos de ');
  await page.keyboard.type('łódź');
  assert.equal(await page.inputValue('#memo'), 'Saludos de ?ód?');
  assert.equal(await page.$eval('#avisos', (avisos) => avisos.value),
    ' Pegado: 1 caracteres cambiados por ? ');
  // Each key is counted as it comes; the caret stays after what was typed.
  await page.keyboard.type('!');
  assert.equal(await page.inputValue('#memo'), 'Saludos de ?ód?!');
  assert.deepEqual(errors, []);
  await context.close();
});

// The key book's entry editor does in the page what it does in the window:
// an entry armed and typed keeps the page from closing unasked, Enter
// confirms it, a name pasted too long is cut with the window's notice, and
// a character a field refuses leaves it as it was.
test('an entry armed and typed is not lost to a closed page, and Enter confirms it', async () => {
  const { context, page, errors } = await openPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#nueva-lista');
  await page.click('#anadir');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'nombre');
  await page.keyboard.type('Dolores');
  await page.keyboard.press('Tab');
  await page.keyboard.type('44444x55555');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Lince');
  assert.equal(await page.inputValue('#clon-entrada'), '4444455555');

  const asked = [];
  page.on('dialog', async (dialog) => {
    asked.push(dialog.type());
    await dialog.dismiss();
  });
  await page.close({ runBeforeUnload: true });
  await page.waitForTimeout(500);
  assert.deepEqual(asked, ['beforeunload']);
  assert.equal(page.isClosed(), false);
  page.removeAllListeners('dialog');

  await page.keyboard.press('Enter');
  assert.deepEqual(await shownEntries(page), ['Dolores    4444455555 Lince']);
  assert.equal(await page.isDisabled('#entrar'), true);

  // A name pasted longer than the field: what fits, and the window's notice.
  await page.click('#anadir');
  await page.evaluate(() => navigator.clipboard.writeText('Maximiliano Fernández'));
  await page.focus('#nombre');
  await page.keyboard.press('ControlOrMeta+v');
  assert.equal(await page.inputValue('#nombre'), 'Maximilian');
  assert.equal(await bookMessage(page), ' Cortado: el campo admite 10 caracteres ');
  // The notice goes once the editor moves on.
  await page.click('#reset');
  assert.equal(await bookMessage(page), '');

  // A letter over the clone's selection keeps the clone and its selection.
  await page.click('#anadir');
  await page.fill('#clon-entrada', '2718281828');
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('o');
  assert.deepEqual(await page.$eval('#clon-entrada', (f) => [f.value, f.selectionStart, f.selectionEnd]),
    ['2718281828', 0, 10]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('another book file chosen opens in place of the open book, asking first for its changes', async () => {
  const first = desktopBook('K3Y9Z', [[1, 'Ana', '6210889350', 'C1VhE', 'Madrid']]);
  const second = desktopBook('K3Y9Z', [[1, 'Beto', '0123456789', '47213', 'Lugo']]);
  const { context, page, errors } = await openPage();
  const choose = (name, buffer) => page.setInputFiles('#archivo-libro', { name, mimeType: 'text/plain', buffer });
  const openButton = async () => {
    await page.click('#abrir-libro');
    await page.waitForTimeout(100);
  };
  await page.fill('#clave-acceso', 'K3Y9Z');
  await choose('primero.txt', first);
  await openButton();
  assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid']);
  // The same button with no other file chosen is the access key's change.
  await openButton();
  assert.equal(await bookMessage(page), '                    _Cambio de clave !!!');
  await choose('segundo.txt', second);
  await openButton();
  assert.equal(await bookMessage(page), '                    _Clave Correcta !!!');
  assert.deepEqual(await shownEntries(page), ['Beto       0123456789 47213 Lugo']);

  // Changes no download keeps: asked first; Cancelar keeps them.
  await page.click('#anadir');
  await fillEntry(page, ['Celia', '', '', '']);
  await page.click('#entrar');
  await choose('primero.txt', first);
  await page.click('#abrir-libro');
  await page.waitForSelector('#pregunta[open]');
  assert.equal(await page.textContent('#pregunta-texto'),
    'El libro de claves abierto tiene cambios que no ha descargado. ¿Guardarlo antes de abrir el otro?');
  await page.click('#pregunta button[value="cancelar"]');
  assert.deepEqual((await shownEntries(page)).length, 2);
  // A file that does not open with the key leaves the open book as it was.
  await page.fill('#clave-acceso', 'OTRA7');
  await page.click('#abrir-libro');
  await page.click('#pregunta button[value="no-salvar"]');
  await page.waitForFunction(() => document.querySelector('#libro-aviso').value.includes('Incorrecta'));
  assert.deepEqual((await shownEntries(page)).length, 2);
  // "Salvar" downloads the open book, then opens the other.
  await page.fill('#clave-acceso', 'K3Y9Z');
  await page.click('#abrir-libro');
  await page.waitForSelector('#pregunta[open]');
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('#pregunta button[value="salvar"]'),
  ]);
  const path = join(home, 'segundo-guardado.txt');
  writeFileSync(path, readFileSync(await download.path()));
  assert.equal(cli(['book', 'list', '--access-key', 'K3Y9Z', '--file', path]).toString(),
    '1\tBeto\t0123456789\t47213\tLugo\n1\tCelia\t\t\t\n');
  await page.waitForFunction(() => document.querySelector('.entry')?.textContent.startsWith('Ana'));
  assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid']);
  assert.deepEqual(errors, []);
  await context.close();
});
