// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's module against the desktop: the core's golden cipher text,
// the core's plain calls (the window's) on thousands of inputs, and
// sigilero-cli as a process; same outcome, message and bytes.
import assert from 'node:assert/strict';
import { execFile, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import {
  cipherLikeBytes, cliPath, documentText, loadModule, oraclePath, randomBytes, randomClone,
  randomKey, randomSource, root, toBytes, toText,
} from './common.mjs';

const seed = Number(process.env.SIGILERO_WEB_SEED ?? 20261216);
const runFile = promisify(execFile);

// ---- The native core, through the oracle ------------------------------------

function request(op, number, strings) {
  const parts = [Buffer.from(op), Buffer.alloc(4)];
  parts[1].writeUInt32LE(number);
  for (const s of strings) {
    const size = Buffer.alloc(4);
    size.writeUInt32LE(s.length);
    parts.push(size, s);
  }
  return Buffer.concat(parts);
}

// Runs requests of [op, number, [three Buffers]] and gives each answer as a
// list of Buffers (`counts[i]` strings for request i).
function askCore(requests, counts) {
  const run = spawnSync(oraclePath, {
    input: Buffer.concat(requests.map(([op, n, s]) => request(op, n, s))),
    maxBuffer: 1 << 30,
  });
  assert.equal(run.status, 0, `${oraclePath} failed: ${run.error ?? run.stderr}`);
  const out = run.stdout;
  let at = 0;
  return counts.map((count) =>
    Array.from({ length: count }, () => {
      const size = out.readUInt32LE(at);
      const s = out.subarray(at + 4, at + 4 + size);
      at += 4 + size;
      return s;
    }),
  );
}

const PASS_ANSWER = 5;
const corePass = ([kind, message, key, text, state]) => ({
  kind: kind.toString(),
  message: message.toString('utf8'),
  key: key[0] === 0x2d ? null : key.subarray(1),
  text,
  textState: Number(state.toString()),
});
const modulePass = (out) => ({
  kind: out.kind,
  message: out.message,
  key: out.key === null ? null : toBytes(out.key),
  text: toBytes(out.text),
  textState: out.textState,
});

let core;
let home;
before(async () => {
  core = await loadModule();
  home = mkdtempSync(join(tmpdir(), 'sigilero-web-test-'));
});
after(() => rmSync(home, { recursive: true, force: true }));

// ---- The module on its own ---------------------------------------------------

describe('module', () => {
  test('gives the fixed cipher text that every build gives', () => {
    const message = 'Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!';
    const out = core.encipher(message, 'Ab3dE', '6038172945', 0);
    assert.equal(out.kind, 'done');
    assert.deepEqual(
      toBytes(out.text),
      Buffer.from(
        '28f76e616fd9ae294172ee797251c385223b267a6e74216128626966f5616129236e677a420d0a', 'hex'),
    );
    assert.equal(out.textState, 1);
    assert.equal(out.key, 'Ab3dE');
    const back = core.decipher(out.text, 'Ab3dE', '6038172945', 1);
    assert.equal(back.kind, 'done');
    assert.equal(back.text, `${message}\r\n`);
    assert.equal(back.textState, 2);
  });

  test('refuses as the buttons do, first failed check first', () => {
    const ok = 'Hola mundo, hola.';
    const cases = [
      ['E', '  \r\n\t ', 'Ab3dE', '6038172945', 0, ' No hay Texto a procesar !!! ', null],
      ['E', '  123456789  ', 'Ab3dE', '6038172945', 0, ' Texto 10 caracteres mínimo!!! ', null],
      ['E', ok, ' Ab3 ', '6038172945', 1, ' Ponga una clave 5 caracteres !!! ', 'Ab3'],
      ['E', ok, ' Ab3dE ', '6038172945', 1, ' Está ya -CIFRADO- el mensaje !!! ', 'Ab3dE'],
      ['E', ok, 'Ab3dE', ' 603817294 ', 0, ' Ponga -Clon- con 10 números !!! ', 'Ab3dE'],
      ['E', ok, 'Ab3ñE', '6038172945', 2, ' Clave solo con caracteres Alfanuméricos !!! ', 'Ab3ñE'],
      ['D', ' ', 'Ab3dE', '6038172945', 1, ' No hay cifrado a procesar !!! ', null],
      ['D', ok, 'Ab3dE', '6038172945', 2, ' Está ya -DESCIFRADO- el mensaje !!! ', 'Ab3dE'],
    ];
    for (const [op, text, key, clone, state, message, keyBack] of cases) {
      const pass = op === 'E' ? core.encipher : core.decipher;
      const out = pass(text, key, clone, state);
      assert.deepEqual([out.kind, out.message, out.key], ['refused', message, keyBack], message);
      assert.equal(core.passShowsProcessing(op === 'E', text, key, clone, state), false, message);
    }
    assert.equal(core.passShowsProcessing(true, ok, 'Ab3dE', '6038172945', 0), true);
    const error = core.encipher(ok, 'Ab3dE', '0000000000', 0);
    assert.deepEqual([error.kind, error.message],
      ['error', "El clon «0000000000» no sirve para el cifrado ('' is not a valid integer value)."]);
  });

  test('filters, loads and saves documents as the window does', () => {
    assert.equal(core.filter('  Canción\tÑandú ÁRBOL ¿¡ü€\r\n\r\n'), 'Cancion\tNandu RBOL \r\n');
    assert.equal(core.filter(' \r\n\t'), null);
    assert.equal(core.filter('¿¡'), '\r\n');
    const utf8 = core.loadDocument(Buffer.from('\ufeffAñ😀\nb\rc', 'utf8'));
    assert.deepEqual(utf8, {
      text: 'Añ?\r\nb\r\nc', readAsUtf8: true, replaced: 1, message: ' Leído como UTF-8: 1 caracteres cambiados por ? ',
    });
    const cp1252 = core.loadDocument(toBytes('Año\n\r'));
    assert.deepEqual(cp1252, { text: 'Año\r\n\r\n', readAsUtf8: false, replaced: 0, message: '' });
    assert.deepEqual(Buffer.from(core.saveDocument('Año €\r\nx')), toBytes('Año €\r\nx'));
    assert.equal(core.cp1252Only('a😀ą€\u0081'), 'a??€\u0081');
  });

  test('takes the access key in upper case as the access field does', () => {
    assert.equal(core.upperCaseAccessKey('ab3de'), 'AB3DE');
    assert.equal(core.upperCaseAccessKey('ñandú šœžÿ ß÷µ 09?'), 'ÑANDÚ ŠŒŽŸ ß÷µ 09?');
  });
});

// ---- The module against the core's plain calls --------------------------------

describe('module against the core', () => {
  test('passes: same outcome, message, key and bytes on thousands of inputs', () => {
    const rnd = randomSource(seed);
    const cases = [];
    // Encipher first, so that deciphering has real cipher texts to work on.
    for (let i = 0; i < 1500; ++i) {
      const r = rnd.int(10);
      const text =
        r < 6 ? toBytes(documentText(rnd)) : r < 8 ? randomBytes(rnd, rnd.int(200)) : cipherLikeBytes(rnd, rnd.int(300));
      cases.push(['E', rnd.pick([0, 0, 0, 2, 1]), text, randomKey(rnd), randomClone(rnd)]);
    }
    const enciphered = askCore(
      cases.map(([op, state, text, key, clone]) => [op, state, [text, toBytes(key), toBytes(clone)]]),
      cases.map(() => PASS_ANSWER),
    ).map(corePass);
    const done = cases.filter((_, i) => enciphered[i].kind === 'done');
    assert.ok(done.length > 300, `only ${done.length} of the enciphered inputs went through`);
    for (let i = 0; i < 1500; ++i) {
      const j = cases.indexOf(rnd.pick(done));
      const [, , , key, clone] = cases[j];
      const source = enciphered[j];
      const r = rnd.int(10);
      const text = r < 7 ? source.text : r < 9 ? cipherLikeBytes(rnd, rnd.int(300)) : randomBytes(rnd, 50);
      const same = rnd.int(4) !== 0; // else a wrong key or clone
      cases.push(['D', rnd.pick([1, 1, 0, 2]), text, same ? key : randomKey(rnd), same ? clone : randomClone(rnd)]);
    }
    const expected = askCore(
      cases.map(([op, state, text, key, clone]) => [op, state, [text, toBytes(key), toBytes(clone)]]),
      cases.map(() => PASS_ANSWER),
    ).map(corePass);
    let doneCount = 0;
    cases.forEach(([op, state, text, key, clone], i) => {
      const pass = op === 'E' ? core.encipher : core.decipher;
      const got = modulePass(pass(toText(text), key, clone, state));
      assert.deepEqual(got, expected[i], `case ${i} (seed ${seed}): ${op} state ${state} key ${JSON.stringify(key)} clone ${JSON.stringify(clone)} text ${text.toString('hex')}`);
      if (got.kind === 'done') ++doneCount;
    });
    assert.ok(doneCount > 800, `only ${doneCount} passes went through`);
  });

  test('documents: loaded as the window loads them', () => {
    const rnd = randomSource(seed + 1);
    const documents = [];
    for (let i = 0; i < 600; ++i) {
      const text = documentText(rnd);
      const r = rnd.int(6);
      documents.push(
        r === 0 ? toBytes(text)
          : r === 1 ? Buffer.from(text, 'utf8')
            : r === 2 ? Buffer.from(`\ufeff${text}`, 'utf8')
              : r === 3 ? Buffer.from(`${text} → ą 😀 ${text}`, 'utf8')
                : r === 4 ? randomBytes(rnd, rnd.int(100))
                  : Buffer.concat([Buffer.from(text, 'utf8'), randomBytes(rnd, 3)]),
      );
    }
    const expected = askCore(
      documents.map((bytes) => ['L', 0, [bytes, Buffer.alloc(0), Buffer.alloc(0)]]),
      documents.map(() => 3),
    );
    documents.forEach((bytes, i) => {
      const got = core.loadDocument(bytes);
      const [text, utf8, replaced] = expected[i];
      assert.deepEqual(
        [toBytes(got.text), got.readAsUtf8, got.replaced],
        [text, utf8.toString() === '1', Number(replaced.toString())],
        `document ${i}: ${bytes.toString('hex')}`,
      );
      assert.deepEqual(Buffer.from(core.saveDocument(got.text)), text);
    });
  });
});

// ---- The module against sigilero-cli ------------------------------------------

// Runs sigilero-cli with the given environment and standard input; gives its
// exit code and output as bytes.
async function cli(args, env, input) {
  const child = execFile(cliPath, args, {
    env: { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: home, ...env },
    encoding: 'buffer',
    maxBuffer: 1 << 28,
  });
  const result = new Promise((resolve, reject) => {
    child.on('close', (code) => resolve(code));
    child.on('error', reject);
    // sigilero-cli may refuse its arguments and end before it reads its
    // input: the pipe then breaks under the rest of the write, which says
    // nothing of the run (its exit code and output do). Any other failure
    // of the pipe fails the test.
    child.stdin.on('error', (error) => {
      if (error.code !== 'EPIPE') reject(error);
    });
  });
  const chunks = { out: [], err: [] };
  child.stdout.on('data', (c) => chunks.out.push(c));
  child.stderr.on('data', (c) => chunks.err.push(c));
  child.stdin.end(input);
  const code = await result;
  return { code, out: Buffer.concat(chunks.out), err: Buffer.concat(chunks.err).toString('utf8') };
}

// At most `limit` at once.
async function inTurns(items, limit, work) {
  const results = new Array(items.length);
  let next = 0;
  await Promise.all(
    Array.from({ length: limit }, async () => {
      while (next < items.length) {
        const i = next++;
        results[i] = await work(items[i], i);
      }
    }),
  );
  return results;
}

// What the text area holds once a document's bytes are loaded: every line
// break a CR LF pair.
const asLoaded = (bytes) => toText(bytes).replace(/\r\n|\r|\n/g, '\r\n');

describe('module against sigilero-cli', () => {
  test('encipher and decipher: same outcome, message and bytes', async () => {
    const rnd = randomSource(seed + 2);
    const cases = [];
    for (let i = 0; i < 200; ++i) {
      const r = rnd.int(5);
      const bytes = r < 4 ? toBytes(documentText(rnd)) : cipherLikeBytes(rnd, 10 + rnd.int(200));
      // Some without a clone: both sides take the program's default.
      const clone = rnd.int(8) === 0 ? null : randomClone(rnd);
      cases.push({ bytes, key: randomKey(rnd), clone });
    }
    await inTurns(cases, 4, async ({ bytes, key, clone }, i) => {
      const env = { SIGILERO_KEY: key, ...(clone === null ? {} : { SIGILERO_CLONE: clone }) };
      const moduleClone = clone ?? core.facts().defaultClone;
      const what = `case ${i} (seed ${seed}) key ${JSON.stringify(key)} clone ${JSON.stringify(clone)} text ${bytes.toString('hex')}`;

      const enc = core.encipher(asLoaded(bytes), key, moduleClone, 0);
      const run = await cli(['encipher'], env, bytes);
      // sigilero-cli refuses a key or clone longer, once trimmed, than what
      // the cipher reads; the page's fields cannot hold one.
      const trimmed = (text) => [...text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, '')].length;
      if (trimmed(key) > 5 || (clone !== null && trimmed(clone) > 10)) {
        assert.equal(run.code, 64, `${what}: exit ${run.code} (${run.err})`);
        assert.match(run.err, /^sigilero-cli: SIGILERO_(KEY|CLONE) takes a/, what);
        return;
      }
      expectSame(run, enc, what);
      if (enc.kind !== 'done') return;

      // The cipher text as a saved document, deciphered back.
      const saved = toBytes(enc.text);
      const dec = core.decipher(asLoaded(saved), key, moduleClone, 0);
      expectSame(await cli(['decipher'], env, saved), dec, `${what} (decipher)`);
    });
  });
});

function expectSame(run, out, what) {
  const code = { done: 0, refused: 1, error: 2 }[out.kind];
  assert.equal(run.code, code, `${what}: exit ${run.code} (${run.err}), module ${out.kind} ${out.message}`);
  if (out.kind === 'done') {
    assert.deepEqual(run.out, toBytes(out.text), what);
  } else {
    // sigilero-cli says the same message after its name, without the blanks
    // around it.
    const said = out.message.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, '');
    assert.equal(run.err, `sigilero-cli: ${said}\n`, what);
  }
}

// ---- Key books -------------------------------------------------------------------

describe('key book', () => {
  const entries = [
    [1, 'Ana', '6210889350', 'C1VhE', 'Madrid, martes'],
    [1, 'bruno', '1234567890', 'zzzzz', ''],
    [1, 'Ñico', '9999999999', 'M7VHW', 'café ñ'],
    [3, 'Zoe', '0123456789', '47213', 'x'],
    [7, 'Último', '5555555555', 'abcde', 'fin de la lista'],
  ];
  // As the desktop's entry editor keeps them: accents made plain.
  const plainLetters = (rows) =>
    rows.map(([page, ...fields]) => [page, ...fields.map((f) => f.normalize('NFD').replace(/[\u0300-\u036f]/g, ''))]);
  const bookFile = (key, clone) =>
    askCore(
      [['B', entries.length, [toBytes(key), toBytes(clone),
        toBytes(plainLetters(entries).map((e) => e.join('\t')).join('\n'))]]],
      [1],
    )[0][0];

  test('opens a book the desktop saved, with the entries sigilero-cli lists', async () => {
    const clone = core.facts().bookClone;
    const bytes = bookFile('K3Y9Z', clone);
    assert.ok(bytes.length > 100);
    const book = core.openKeyBook(bytes, null, 'K3Y9Z', clone);
    assert.equal(book.verdict, 'open');
    // No check file came with it.
    assert.equal(book.message,
      'Este libro no tiene archivo de comprobación: no se puede saber si ha cambiado fuera de Sigilero.');
    const path = join(home, 'Safety_Copy.txt');
    writeFileSync(path, bytes);
    // No --book-clone: sigilero-cli takes the program's book clone.
    const listed = await runFile(cliPath, ['book', 'list', '--file', path], {
      env: { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: home, SIGILERO_ACCESS_KEY: 'k3y9z' },
    });
    const lines = book.entries.map((e) => [e.page, e.name, e.clone, e.key, e.remark].join('\t'));
    assert.equal(listed.stdout, lines.map((l) => `${l}\n`).join(''));
    // Accents come back plain, each page in its sorted order.
    assert.deepEqual(
      book.entries.filter((e) => e.page === 1).map((e) => [e.name, e.remark]),
      [['Ana', 'Madrid, martes'], ['bruno', ''], ['Nico', 'cafe n']],
    );
  });

  test('refuses keys, wrong keys and clones as the access button does', async () => {
    const bytes = bookFile('K3Y9Z', '1112223334');
    const cases = [
      ['K3Y', '1112223334', 'refused', '        Clave inferior a cinco caracteres !!! '],
      ['K3Y-Z', '1112223334', 'refused', 'Clave solo con caracteres Alfanuméricos !!! '],
      ['K3Y9A', '1112223334', 'wrong', '                   _Clave Incorrecta !!!'],
      ['K3Y9Z', '1112223335', 'wrong', '                   _Clave Incorrecta !!!'],
      ['K3Y9Z', '11122a3334', 'error',
        "El clon «11122a3334» no sirve para el cifrado ('22a' is not a valid integer value)."],
      ['K3Y9Z', '1112223334', 'open', '                    _Clave Correcta !!!'],
    ];
    // With its check file, as sha256sum writes its line.
    const check = `${createHash('sha256').update(bytes).digest('hex')}  Safety_Copy.txt\n`;
    for (const [key, clone, verdict, message] of cases) {
      const book = core.openKeyBook(bytes, toBytes(check), key, clone);
      assert.deepEqual([book.verdict, book.message], [verdict, message], `${key} ${clone}`);
      assert.equal(book.entries.length, verdict === 'open' ? entries.length : 0);
    }
    const empty = core.openKeyBook(new Uint8Array(), null, 'K3Y9Z', '1112223334');
    assert.equal(empty.verdict, 'wrong');
  });

  test('seals the lists the page edited into the file the desktop would write', async () => {
    // The entries as the page's editor takes them: accents made plain.
    const typed = [
      [1, 'Ñico', '9999999999', 'M7VHW', 'café ñ'],
      [1, 'Ana', '6210889350', 'C1VhE', 'Madrid, martes'],
      [7, 'Último', '5555555555', 'abcde', 'fin de la lista'],
    ];
    const pages = Array.from({ length: 7 }, () => []);
    for (const [page, ...fields] of typed) {
      const entry = core.entryForBook(...fields);
      assert.equal(entry.refusal, '');
      pages[page - 1].push(entry.line);
    }
    const clone = core.facts().bookClone;
    const sealed = core.sealKeyBook('K3Y9Z', clone, pages);
    assert.equal(sealed.saved, true, sealed.message);
    // Byte for byte what the core seals for the window, plain letters and all.
    const plain = plainLetters(typed);
    const desktop = askCore(
      [['B', plain.length, [toBytes('K3Y9Z'), toBytes(clone), toBytes(plain.map((e) => e.join('\t')).join('\n'))]]],
      [1],
    )[0][0];
    assert.deepEqual(Buffer.from(sealed.bytes), desktop);
    assert.equal(sealed.check, `${createHash('sha256').update(desktop).digest('hex')}\n`);
    const book = core.openKeyBook(sealed.bytes, null, 'K3Y9Z', clone);
    assert.deepEqual(book.entries.map((e) => [e.page, e.name]), [[1, 'Ana'], [1, 'Nico'], [7, 'Ultimo']]);

    const refused = core.sealKeyBook('K3Y', clone, pages);
    assert.deepEqual([refused.saved, refused.message, refused.bytes.length, refused.check],
      [false, 'El libro no se ha salvado: Ponga una clave 5 caracteres !!!', 0, '']);
    assert.equal(core.entryForBook('', '1', '', '').refusal.startsWith('El libro no puede guardar'), true);
    assert.equal(core.accessKeyMessage('NUEV0'), '                    _Cambio de clave !!!');
  });

  // The check files go both ways between the page and the desktop's
  // programs: the one sigilero-cli keeps beside the book tells the page a
  // sound book from a damaged one, and sigilero-cli reads the one the page
  // downloads beside the book it saves.
  test('reads the check file sigilero-cli keeps, and seals one sigilero-cli reads', async () => {
    const clone = core.facts().bookClone;
    const damaged = 'El libro de claves ha cambiado fuera de Sigilero o está dañado.';
    const folder = mkdtempSync(join(home, 'check-'));
    const file = join(folder, 'Safety_Copy.txt');
    const env = { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: home, SIGILERO_ACCESS_KEY: 'K3Y9Z', LANG: 'C' };
    const cli = (args) => spawnSync(cliPath, [...args, '--file', file], { env });
    assert.equal(cli(['book', 'new']).status, 0);
    assert.equal(cli(['book', 'add', 'Begoña', '6210889350', 'C1VhE', 'Plaza Mayor, 3']).status, 0);
    const bytes = readFileSync(file);
    const kept = readFileSync(`${file}.sha256`);
    const flipped = Buffer.from(bytes);
    flipped[flipped.length >> 1] ^= 0x20;
    const sha256sum = spawnSync('sha256sum', [file]).stdout;
    const cases = [
      ['its own check file', bytes, kept, '                    _Clave Correcta !!!'],
      ['sha256sum\'s line', bytes, sha256sum, '                    _Clave Correcta !!!'],
      ['a byte changed', flipped, kept, damaged],
      ['an older check file', bytes, toBytes(`${createHash('sha256').update('x').digest('hex')}\n`), damaged],
    ];
    for (const [name, book, check, message] of cases) {
      const opened = core.openKeyBook(book, check, 'K3Y9Z', clone);
      assert.equal(opened.message, message, name);
    }

    // The page's save of what it opened, put in place of the book with its
    // check file as the user moves the two downloads.
    const opened = core.openKeyBook(bytes, kept, 'K3Y9Z', clone);
    const pages = Array.from({ length: 7 }, (_, page) => opened.entries.filter((e) => e.page === page + 1).map((e) => e.line));
    pages[1].push(core.entryForBook('Íñigo', '1234567890', 'ZX9Y8', 'Bilbao').line);
    const sealed = core.sealKeyBook('K3Y9Z', clone, pages);
    assert.equal(sealed.saved, true, sealed.message);
    writeFileSync(file, sealed.bytes);
    writeFileSync(`${file}.sha256`, sealed.check);
    const listed = cli(['book', 'list']);
    assert.equal(listed.status, 0, listed.stderr.toString());
    assert.equal(listed.stdout.toString(),
      '1\tBegona\t6210889350\tC1VhE\tPlaza Mayor, 3\n2\tInigo\t1234567890\tZX9Y8\tBilbao\n');
    const changed = Buffer.from(sealed.bytes);
    changed[changed.length >> 1] ^= 0x20;
    writeFileSync(file, changed);
    const refused = cli(['book', 'list']);
    assert.equal(refused.status, 65, refused.stderr.toString());
    assert.match(refused.stderr.toString(), /ha cambiado fuera de Sigilero|changed outside/);
  });
});

describe('what the page reads from the module', () => {
  test('every fact the page script reads is one the module gives', () => {
    const script = readFileSync(join(root, 'src/web/page.js'), 'utf8');
    const read = new Set([...script.matchAll(/\bfacts\.([A-Za-z]+)/g)].map((m) => m[1]));
    assert.ok(read.size > 20, `only ${read.size} facts read`);
    const facts = core.facts();
    const missing = [...read].filter((name) => facts[name] === undefined || facts[name] === '');
    assert.deepEqual(missing, []);
    const called = new Set([...script.matchAll(/\bcore\.([A-Za-z0-9]+)\(/g)].map((m) => m[1]));
    assert.deepEqual([...called].filter((name) => typeof core[name] !== 'function'), []);
  });
});
