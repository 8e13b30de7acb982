// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's handlers: what the main window's buttons and the key-book
// window's access button do, on the page's controls, with the core's module
// doing every computation. Nothing is stored and nothing is sent anywhere.
'use strict';
(function () {
  // The text area's state, as the window keeps it.
  const TEXT_PLAIN = 0;
  const TEXT_ENCIPHERED = 1;
  const FILTER_ENCIPHERED = ' Es cifrado no se puede -Filtrar- ASCII !!! ';
  const FILTERING = ' Filtrando Texto ASCII, acentos, eñes, etc. !!! ';
  const FILTER_NOTHING = ' No hay texto para proceder !!! ';
  const FILTERED = ' Ya se ha Filtrado Texto ASCII !!! ';
  const DIGITS_ONLY = ' Solo caracteres numéricos !!! ';
  const REMEMBER_KEY = ' Recordar no olvidar la clave!!! ';
  const NO_KEY = '  ?';
  const LONG_TEXT = 20000; // characters

  const $ = (id) => document.getElementById(id);
  const memo = $('memo');
  const clave = $('clave');
  const clon = $('clon');
  const avisos = $('avisos');
  const errorBox = $('error');
  const claveAcceso = $('clave-acceso');
  const clonLibro = $('clon-libro');
  const archivoLibro = $('archivo-libro');
  const libroAviso = $('libro-aviso');
  const paginas = $('paginas');

  let core = null;
  let facts = null;
  let textState = TEXT_PLAIN;
  let documentName = 'mensaje.txt';
  let busy = false;

  // The text area holds LF line breaks; the core's text has CR LF.
  const memoText = () => memo.value.replace(/\n/g, '\r\n');
  // A long text goes to the module as UTF-8 bytes, which the browser makes
  // natively: the module's own reading of a string goes character by
  // character in JavaScript.
  const utf8 = new TextEncoder();
  const asBytes = (text) => utf8.encode(text);
  const setMemo = (text) => {
    memo.value = text.replace(/\r\n?/g, '\n');
    avisos.value = ''; // every change of the text area empties the status line
  };
  const show = (message) => {
    avisos.value = message;
  };
  const showError = (text) => {
    errorBox.textContent = text;
    errorBox.hidden = !text;
  };

  // The status line and the button get painted before a long piece of work.
  const nextPaint = () =>
    new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // The text controls hold only what Windows-1252 has: anything else typed
  // or pasted becomes "?" at once, so that what is seen is what is enciphered.
  // Plain ASCII typed needs no look.
  function keepCp1252(field, event) {
    if (typeof event.data === 'string' && /^[\x20-\x7e]*$/.test(event.data)) return;
    const fixed = core.cp1252Only(field.value);
    if (fixed === field.value) return;
    const caret = core.cp1252Only(field.value.slice(0, field.selectionEnd)).length;
    field.value = fixed;
    field.setSelectionRange(caret, caret);
  }

  async function runPass(encipher, button) {
    if (busy) return;
    busy = true;
    try {
      showError('');
      const message = memoText();
      const text = asBytes(message);
      const key = clave.value;
      const clone = clon.value;
      // A long text shows the processing message while it is worked on; a
      // short one is done before it could be seen.
      if (message.length >= LONG_TEXT && core.passGoesAhead(encipher, text, key, clone, textState)) {
        show(facts.processing);
        button.setAttribute('aria-busy', 'true');
        await nextPaint();
      }
      const out = encipher
        ? core.encipher(text, key, clone, textState)
        : core.decipher(text, key, clone, textState);
      if (out.key !== null) clave.value = out.key;
      if (out.kind === 'refused') {
        show(out.message);
      } else if (out.kind === 'error') {
        showError(out.message);
      } else {
        setMemo(out.text);
        textState = out.textState;
        show(encipher ? facts.enciphered : facts.deciphered);
      }
    } finally {
      button.removeAttribute('aria-busy');
      busy = false;
    }
  }

  async function runFilter() {
    if (busy) return;
    showError('');
    if (textState === TEXT_ENCIPHERED) {
      show(FILTER_ENCIPHERED);
      return;
    }
    busy = true;
    try {
      show(FILTERING);
      await nextPaint();
      const filtered = core.filter(memoText());
      if (filtered === null) {
        show(FILTER_NOTHING);
        return;
      }
      setMemo(filtered);
      show(FILTERED);
    } finally {
      busy = false;
    }
  }

  function clearAll() {
    showError('');
    textState = TEXT_PLAIN;
    setMemo('');
    show('');
    clave.value = NO_KEY;
    memo.focus();
    clon.value = facts.defaultClone;
  }

  async function openDocument(input) {
    const file = input.files[0];
    if (!file) return;
    showError('');
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const loaded = core.loadDocument(bytes);
      setMemo(loaded.text);
      textState = TEXT_PLAIN;
      clave.value = NO_KEY;
      show('');
      if (loaded.readAsUtf8) {
        show(
          loaded.replaced === 0
            ? ' Leído como UTF-8 '
            : ` Leído como UTF-8: ${loaded.replaced} caracteres cambiados por ? `,
        );
      }
      documentName = file.name;
    } catch (error) {
      showError(`${file.name}: ${error.message || error}`);
    } finally {
      input.value = ''; // the same file can be chosen again
    }
  }

  function saveDocument() {
    showError('');
    const bytes = core.saveDocument(memoText());
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = /\.[^.]+$/.test(documentName) ? documentName : `${documentName}.txt`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    show(REMEMBER_KEY);
  }

  // The clone fields take digits only.
  function digitsOnly(field, report) {
    const digits = field.value.replace(/[^0-9]/g, '');
    if (digits === field.value) return;
    field.value = digits;
    report(DIGITS_ONLY);
  }

  function takeEntry(entry, button) {
    clon.value = entry.clone;
    clave.value = entry.key;
    for (const other of paginas.querySelectorAll('.entry')) other.setAttribute('aria-pressed', 'false');
    button.setAttribute('aria-pressed', 'true');
    libroAviso.value = `Clon y clave de «${entry.name}» puestos en el mensaje.`;
  }

  function listBook(entries) {
    paginas.replaceChildren();
    for (let page = 1; page <= 7; ++page) {
      const onPage = entries.filter((entry) => entry.page === page);
      const caption = ` ${String(page).padStart(3, '0')}`;
      const heading = document.createElement('h3');
      heading.textContent = `Página${caption}`;
      heading.id = `pagina-${page}`;
      const list = document.createElement('ul');
      list.setAttribute('aria-labelledby', heading.id);
      for (const entry of onPage) {
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'entry';
        button.setAttribute('aria-pressed', 'false');
        button.textContent = [entry.name, entry.clone, entry.key, entry.remark]
          .map((field, i) => field.padEnd([10, 10, 5, 0][i]))
          .join(' ')
          .trimEnd();
        button.setAttribute(
          'aria-label',
          `${entry.name}: clon ${entry.clone}, clave ${entry.key}` +
            (entry.remark ? `, ${entry.remark}` : ''),
        );
        button.addEventListener('click', () => takeEntry(entry, button));
        item.appendChild(button);
        list.appendChild(item);
      }
      if (onPage.length === 0) {
        const item = document.createElement('li');
        item.textContent = '(vacía)';
        list.appendChild(item);
      }
      paginas.append(heading, list);
    }
  }

  async function openBook() {
    const file = archivoLibro.files[0];
    showError('');
    if (!file) {
      libroAviso.value = 'Elija primero el archivo del libro (Safety_Copy.txt).';
      archivoLibro.focus();
      return;
    }
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const book = core.openKeyBook(bytes, claveAcceso.value, clonLibro.value);
      libroAviso.value = book.message;
      if (book.verdict === 'error') showError(book.message);
      if (book.verdict === 'open') listBook(book.entries);
    } catch (error) {
      showError(`${file.name}: ${error.message || error}`);
    }
  }

  function start(module) {
    core = module;
    facts = core.facts();
    clon.value = facts.defaultClone;
    clonLibro.value = facts.bookClone;

    memo.addEventListener('input', (event) => {
      keepCp1252(memo, event);
      show('');
    });
    clave.addEventListener('input', (event) => keepCp1252(clave, event));
    clon.addEventListener('input', () => {
      show('');
      digitsOnly(clon, show);
    });
    // The access field takes letters in upper case, as the window's does.
    claveAcceso.addEventListener('input', (event) => {
      keepCp1252(claveAcceso, event);
      const caret = claveAcceso.selectionEnd;
      claveAcceso.value = claveAcceso.value.replace(/[a-z]/g, (c) => c.toUpperCase());
      claveAcceso.setSelectionRange(caret, caret);
    });
    clonLibro.addEventListener('input', () =>
      digitsOnly(clonLibro, (message) => (libroAviso.value = message)),
    );
    for (const field of [clave, clon, claveAcceso, clonLibro]) {
      field.addEventListener('click', () => field.select());
    }
    // As the window does each time it becomes the active window again.
    window.addEventListener('focus', () => {
      textState = TEXT_PLAIN;
    });

    $('cifrar').addEventListener('click', (e) => runPass(true, e.currentTarget));
    $('descifrar').addEventListener('click', (e) => runPass(false, e.currentTarget));
    $('filtrar').addEventListener('click', runFilter);
    $('borrar').addEventListener('click', clearAll);
    $('abrir-documento').addEventListener('change', (e) => openDocument(e.currentTarget));
    $('guardar').addEventListener('click', saveDocument);
    $('abrir-libro').addEventListener('click', openBook);

    for (const control of document.querySelectorAll('[disabled]')) control.disabled = false;
    document.documentElement.dataset.ready = 'true';
  }

  createSigilero()
    .then(start)
    .catch((error) => {
      showError(`No se pudo cargar el cifrado: ${error.message || error}`);
    });
})();
