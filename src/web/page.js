// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's handlers: what the main window's buttons and the key-book
// window do, on the page's controls, with the core's module doing every
// computation and giving every text that the other faces show too. Nothing
// is stored and nothing is sent anywhere: files come in by the choosers or
// a drop, and go out as downloads.
'use strict';
(function () {
  // The text area's state, as the window keeps it.
  // The text area's states and the book's page count, as the core numbers
  // them: taken from the module when it has started.
  let TEXT_PLAIN;
  let TEXT_ENCIPHERED;
  let TEXT_DECIPHERED;
  let BOOK_PAGES;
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
  const libroError = $('libro-error');
  const libro = $('libro');
  const pestanas = $('pestanas');
  const entradas = $('entradas');
  const editor = { name: $('nombre'), clone: $('clon-entrada'), key: $('clave-entrada'), remark: $('observ') };
  const entrar = $('entrar');
  const opButtons = { send: $('enviar'), add: $('anadir'), delete: $('borrar-entrada'), change: $('cambiar') };
  const pregunta = $('pregunta');

  let core = null;
  let facts = null;
  let textState;
  let busy = false;
  // What the text area holds, for the name of its download: the state the
  // last pass left, until the text is edited, loaded or cleared (the window's
  // own text state goes back to plain on every return to the page).
  let heldState;
  // The name of the opened document without its extension, and the text as
  // it was last opened, saved or cleared.
  let documentBase = '';
  let savedText = '';

  // The key book is the core's, as the key-book window's is: its pages, the
  // entry editor over them (the page shown, the entry chosen on each page,
  // the pending operation) and whether it has changes no download keeps.
  let book = null;
  // Another book file chosen (or dropped) since the last one opened.
  let bookFileChosen = false;
  // The files chosen or dropped for the key book: the book, and the check
  // file that came with it (or null).
  let bookFiles = { book: null, check: null };
  // The entry editor's notice last shown in the book's message line, and
  // how many it had given then.
  let noticeShown = '';
  let noticesSeen = 0;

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
  const showBookError = (text) => {
    libroError.textContent = text;
    libroError.hidden = !text;
  };

  // The status line and the button get painted before a long piece of work.
  const nextPaint = () =>
    new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // The text controls hold only what Windows-1252 has: anything else typed
  // or pasted becomes "?" at once, so that what is seen is what is enciphered.
  // Plain ASCII typed needs no look. Gives the status line's count of the
  // characters that became "?", or '' when none did.
  function keepCp1252(field, event) {
    if (typeof event.data === 'string' && /^[\x20-\x7e]*$/.test(event.data)) return '';
    const whole = core.filterField('cp1252', field.value);
    if (!whole.changed) return '';
    const caret = core.filterField('cp1252', field.value.slice(0, field.selectionEnd)).kept.length;
    field.value = whole.kept;
    field.setSelectionRange(caret, caret);
    return whole.message;
  }

  async function runPass(encipher, button) {
    if (busy) return;
    busy = true;
    try {
      showError('');
      let message = memoText();
      let text = asBytes(message);
      const key = clave.value;
      const clone = clon.value;
      // Before the encipher pass leaves out tabs or other control characters,
      // the page asks, as the window does, whether to make them blanks.
      const dropped = encipher ? core.droppedControls(text) : 0;
      if (dropped > 0 && core.passShowsProcessing(true, text, key, clone, textState)) {
        const answer = await ask(core.controlsQuestion(dropped), [
          ['blancos', facts.controlsToBlanks],
          ['sin-ellos', facts.encipherWithoutControls],
          saveAnswers[saveAnswers.length - 1], // the question's own "cancelar"
        ]);
        if (answer === 'cancelar') return;
        if (answer === 'blancos') {
          setMemo(core.controlsAsBlanks(text));
          message = memoText();
          text = asBytes(message);
        }
      }
      // A long text shows the processing message while it is worked on; a
      // short one is done before it could be seen.
      if (message.length >= LONG_TEXT && core.passShowsProcessing(encipher, text, key, clone, textState)) {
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
        heldState = out.textState;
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
      show(facts.filterEnciphered);
      return;
    }
    busy = true;
    try {
      show(facts.filtering);
      await nextPaint();
      const filtered = core.filter(memoText());
      if (filtered === null) {
        show(facts.filterNothing);
        return;
      }
      setMemo(filtered);
      show(facts.filtered);
    } finally {
      busy = false;
    }
  }

  // Empties the text area as an edit of its own, which Ctrl+Z undoes.
  function clearMemo() {
    memo.focus();
    memo.select();
    if (memo.value !== '' && !document.execCommand('delete')) setMemo('');
    avisos.value = '';
  }

  function clearAll() {
    showError('');
    textState = TEXT_PLAIN;
    heldState = TEXT_PLAIN;
    clearMemo();
    savedText = '';
    show('');
    clave.value = facts.noKey;
    memo.focus();
    clon.value = facts.defaultClone;
  }

  // ---- Documents -------------------------------------------------------------

  // The question's buttons as the page has them: "salvar", "no-salvar" and
  // "cancelar", for the question before a document replaces text typed,
  // pasted or made by a pass and not saved since.
  const saveAnswers = [...pregunta.querySelectorAll('button')].map((b) => [b.value, b.textContent]);

  // Asks `question` with three buttons, [value, caption] each, the first
  // the default; gives the value of the one chosen.
  function ask(question, answers = saveAnswers) {
    return new Promise((resolve) => {
      $('pregunta-texto').textContent = question;
      const buttons = [...pregunta.querySelectorAll('button')];
      answers.forEach(([value, caption], i) => {
        buttons[i].value = value;
        buttons[i].textContent = caption;
      });
      // Escape is the last button. (The dialog's close event comes later, as
      // a task of its own, and would reach the next question.)
      const escaped = (event) => {
        event.preventDefault();
        answer(answers[answers.length - 1][0]);
      };
      const answer = (value) => {
        pregunta.removeEventListener('cancel', escaped);
        for (const button of pregunta.querySelectorAll('button')) button.onclick = null;
        pregunta.close();
        resolve(value);
      };
      pregunta.addEventListener('cancel', escaped);
      for (const button of pregunta.querySelectorAll('button')) {
        button.onclick = () => answer(button.value);
      }
      pregunta.showModal();
      pregunta.querySelector('button').focus();
    });
  }
  const unsavedText = () => core.holdsUnsavedText(memoText(), savedText);

  function download(bytes, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // A document's name for what it holds: NOMBRE-cifrado.txt after the
  // encipher pass, NOMBRE-descifrado.txt after the decipher pass.
  function documentFileName() {
    const base = documentBase || 'mensaje';
    if (heldState === TEXT_ENCIPHERED) return `${base}-cifrado.txt`;
    if (heldState === TEXT_DECIPHERED) return `${base}-descifrado.txt`;
    return `${base}.txt`;
  }

  // Opens a file chosen or dropped, as the window's Traer does.
  async function openDocumentFile(file) {
    if (busy) return;
    showError('');
    if (unsavedText()) {
      const answer = await ask(facts.saveBeforeLoading);
      if (answer === 'cancelar') return;
      if (answer === 'salvar') saveDocument();
    }
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const loaded = core.loadDocument(bytes);
      setMemo(loaded.text);
      savedText = memoText();
      textState = TEXT_PLAIN;
      heldState = TEXT_PLAIN;
      clave.value = facts.noKey;
      show('');
      if (loaded.readAsUtf8) show(loaded.message);
      documentBase = file.name.replace(/\.[^.]*$/, '') || file.name;
    } catch (error) {
      showError(`${file.name}: ${error.message || error}`);
    }
  }

  async function openDocument(input) {
    const file = input.files[0];
    input.value = ''; // the same file can be chosen again
    if (file) await openDocumentFile(file);
  }

  function saveDocument() {
    showError('');
    download(core.saveDocument(memoText()), documentFileName());
    savedText = memoText();
    show(facts.rememberKey);
  }

  // The window's print: the text area's lines as it shows them, behind the
  // margin and with the blocks of empty lines the core adds, through the
  // browser's print (which can also make a PDF).
  function memoColumns() {
    const probe = document.createElement('span');
    probe.className = 'column-probe';
    probe.textContent = 'M'.repeat(100);
    memo.parentNode.appendChild(probe);
    const column = probe.getBoundingClientRect().width / 100;
    probe.remove();
    const style = getComputedStyle(memo);
    const inner = memo.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return column > 0 ? Math.max(1, Math.floor(inner / column)) : 0;
  }

  function printText() {
    showError('');
    const lines = core.printText(memoText(), memoColumns());
    if (lines.length === 0) {
      show(facts.nothingToPrint);
      return;
    }
    $('impresion').textContent = `${lines.join('\n')}\n`;
    window.print();
  }

  // The clone fields take digits only: a character typed that is not one
  // leaves the field as it was, its selection and caret included; of a
  // paste or a drop, the digits go in. `report` shows the core's message.
  function digitsOnly(field, report) {
    field.addEventListener('beforeinput', (event) => {
      if (!event.inputType.startsWith('insert')) return;
      const inserted = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
      if (inserted === null) return;
      const out = core.filterField('digits', inserted);
      if (!out.changed) return;
      event.preventDefault();
      if (!out.refused) {
        const start = field.selectionStart;
        const end = field.selectionEnd;
        const room = field.maxLength - (field.value.length - (end - start));
        field.setRangeText(out.kept.slice(0, Math.max(0, room)), start, end, 'end');
      }
      report(out.message);
    });
    // What reaches the field by another road keeps its digits.
    field.addEventListener('input', () => {
      const out = core.filterField('digits', field.value);
      if (!out.changed) return;
      field.value = out.kept;
      report(out.message);
    });
  }

  // ---- Key book ----------------------------------------------------------------

  const pageCaption = (page) => ` ${String(page).padStart(3, '0')}`;

  // The entry editor as the core holds it now: the edit buttons, the
  // confirm button's caption, the fields and its notice (which leaves the
  // message line, when the editor has nothing more to say, if still shown).
  function showEditor() {
    const state = book.state();
    for (const [operation, button] of Object.entries(opButtons)) button.disabled = !state.buttons[operation];
    $('reset').disabled = !state.buttons.reset;
    entrar.disabled = !state.buttons.entrar;
    entrar.textContent = state.caption;
    for (const [part, field] of Object.entries(editor)) {
      if (field.value !== state.fields[part]) field.value = state.fields[part];
    }
    if (state.noticesGiven !== noticesSeen) {
      libroAviso.value = state.notice;
    } else if (!state.notice && noticeShown && libroAviso.value === noticeShown) {
      libroAviso.value = '';
    }
    noticesSeen = state.noticesGiven;
    noticeShown = state.notice;
    return state;
  }

  // The editor, and the page shown: its tab and its list of entries.
  function showBookPage() {
    const state = showEditor();
    for (const tab of pestanas.children) {
      const selected = Number(tab.dataset.page) === state.page;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
    }
    $('pagina').setAttribute('aria-labelledby', `pestana-${state.page}`);
    entradas.replaceChildren();
    const lines = book.lines(state.page);
    lines.forEach((line, row) => {
      const entry = core.splitLine(line);
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'entry';
      button.setAttribute('aria-pressed', String(row === state.chosen));
      button.textContent = line.trimEnd();
      button.setAttribute(
        'aria-label',
        `${entry.name}: clon ${entry.clone}, clave ${entry.key}` + (entry.remark ? `, ${entry.remark}` : ''),
      );
      button.addEventListener('click', () => chooseEntry(row));
      item.appendChild(button);
      entradas.appendChild(item);
    });
    if (lines.length === 0) {
      const item = document.createElement('li');
      item.textContent = '(vacía)';
      entradas.appendChild(item);
    }
  }

  // The window's ListBox1Click: the chosen entry into the editor.
  function chooseEntry(row) {
    showBookError('');
    book.choose(row);
    showBookPage();
  }

  function pickPage(page) {
    showBookError('');
    book.pickPage(page);
    showBookPage();
  }

  const CAPTIONS = () => ({
    send: facts.sendCaption,
    add: facts.addCaption,
    delete: facts.deleteCaption,
    change: facts.changeCaption,
  });

  // Arming an operation: the first of the two steps.
  function arm(operation) {
    showBookError('');
    const armed = book.arm(operation);
    showEditor();
    if (!armed.armed) return;
    if (operation === 'add' || operation === 'change') editor.name.focus();
    else entrar.focus();
  }

  // The confirm button: the second step.
  function confirmOperation() {
    showBookError('');
    const confirmed = book.confirm();
    if (confirmed.refusal) {
      showEditor();
      showBookError(confirmed.refusal);
      return;
    }
    if (confirmed.operation === 'send') {
      clon.value = confirmed.clone;
      clave.value = confirmed.key;
    }
    showBookPage();
    if (confirmed.operation === 'send') clave.focus();
  }

  function resetEntry() {
    showBookError('');
    book.reset();
    showEditor();
  }

  // What an entry field keeps of what the user types, pastes or drops is
  // the core's: the characters it takes, as many as fit (the cut said in
  // the message line). An edit it takes all of is the browser's own; one it
  // takes part of goes in as the core fits it, and one it takes nothing of
  // leaves the field exactly as it was, selection included.
  function fitEntryEdit(part, field, event) {
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
    if (typeof data !== 'string' || event.isComposing) return;
    const value = field.value;
    const start = field.selectionStart;
    const end = field.selectionEnd;
    const inserted = core.cp1252Only(data);
    const wouldBe = value.slice(0, start) + inserted + value.slice(end);
    const fitted = book.fit(part, value, wouldBe, start + inserted.length);
    if (!fitted.cut && !fitted.refused && fitted.text === wouldBe && inserted === data) return;
    event.preventDefault();
    if (!fitted.refused) {
      field.value = fitted.text;
      field.setSelectionRange(fitted.caret, fitted.caret);
      book.setField(part, field.value);
    }
    showEditor();
  }

  function showBook() {
    libro.hidden = false;
    showBookPage();
  }

  // The window's access button: a book already open takes a new access key
  // unless another file was chosen, which is opened (after asking, when
  // the open book has changes no download keeps); otherwise the chosen file
  // is opened with the access key. A file that does not open leaves the
  // open book as it was.
  async function openBook() {
    const { book: file, check } = bookFiles;
    showError('');
    showBookError('');
    const step = book.openStep(Boolean(file), bookFileChosen);
    if (step === 'key') {
      libroAviso.value = core.accessKeyMessage(claveAcceso.value);
      return;
    }
    if (step === 'file') {
      libroAviso.value = facts.noBookYet;
      archivoLibro.focus();
      return;
    }
    if (step === 'ask') {
      const answer = await ask(facts.saveBookBeforeOpening);
      if (answer === 'cancelar') return;
      if (answer === 'salvar' && !saveBook()) return;
    }
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const checkBytes = check ? new Uint8Array(await check.arrayBuffer()) : null;
      const opened = book.open(bytes, checkBytes, claveAcceso.value, clonLibro.value);
      // An error is the window's error report: told once, in the error line.
      if (opened.verdict === 'error') {
        showBookError(opened.message);
        return;
      }
      libroAviso.value = opened.message;
      noticeShown = '';
      if (opened.verdict === 'open') {
        bookFileChosen = false;
        showBook();
      }
    } catch (error) {
      showBookError(`${file.name}: ${error.message || error}`);
    }
  }

  // The window's new list: a book open with the lists as they are (empty
  // here, since only an open book takes edits).
  function newList() {
    showBookError('');
    book.newList(claveAcceso.value);
    showBook();
  }

  // The window's save: the book sealed by the core, as a download, and its
  // check file beside it. Gives whether it was downloaded.
  function saveBook() {
    showError('');
    showBookError('');
    if (!book.state().open) {
      showBookError(facts.bookNotOpen);
      return false;
    }
    const key = claveAcceso.value;
    if (book.asksForNewKey(key) && !window.confirm(core.newAccessKeyQuestion(key))) return false;
    const sealed = book.seal(key, clonLibro.value);
    if (!sealed.saved) {
      showBookError(sealed.message);
      return false;
    }
    download(sealed.bytes, facts.bookFileName);
    download(sealed.check, facts.checkFileName);
    return true;
  }

  // The files chosen or dropped for the key book: the book is the first that
  // is not a check file (its name ends as the core names them); its check
  // file is the one named for it, else the only one that came with it (a
  // browser numbers a download whose name the folder holds already, in its
  // own way).
  function bookFilesOf(files) {
    const suffix = facts.checkFileSuffix;
    const isCheck = (file) => file.name.toLowerCase().endsWith(suffix);
    const bookFile = files.find((file) => !isCheck(file)) ?? null;
    const checks = files.filter(isCheck);
    const named = bookFile && checks.find((file) => file.name === bookFile.name + suffix);
    return { book: bookFile, check: named ?? (checks.length === 1 ? checks[0] : null) };
  }

  function chooseBookFiles(fileList) {
    const files = [...fileList];
    bookFiles = bookFilesOf(files);
    $('archivo-libro-nombre').textContent = files.length
      ? files.map((file) => file.name).join(', ')
      : 'Ningún archivo elegido';
    bookFileChosen = Boolean(bookFiles.book);
  }

  function buildTabs() {
    for (let page = 1; page <= BOOK_PAGES; ++page) {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.id = `pestana-${page}`;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', 'pagina');
      tab.dataset.page = String(page);
      tab.textContent = pageCaption(page);
      tab.addEventListener('click', () => pickPage(page));
      // The arrow keys move to the previous or next page, wrapping around.
      tab.addEventListener('keydown', (event) => {
        if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
        event.preventDefault();
        const next = ((page - 1 + (event.key === 'ArrowLeft' ? BOOK_PAGES - 1 : 1)) % BOOK_PAGES) + 1;
        pickPage(next);
        $(`pestana-${next}`).focus();
      });
      pestanas.appendChild(tab);
    }
  }

  // ---- Drops -------------------------------------------------------------------

  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');

  // A file dropped on the text area opens as a document, one dropped on the
  // key book as its file; a file dropped anywhere else does nothing (the
  // browser would open it in place of the page).
  function acceptDrops() {
    window.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      const target = event.target instanceof Element ? event.target : null;
      const taken = target && (target === memo || target.closest('#seccion-libro'));
      event.dataTransfer.dropEffect = taken ? 'copy' : 'none';
    });
    window.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      const files = [...event.dataTransfer.files];
      const target = event.target instanceof Element ? event.target : null;
      if (!files.length || !target) return;
      if (target === memo) {
        openDocumentFile(files[0]);
      } else if (target.closest('#seccion-libro')) {
        // The book and its check file may come together.
        const chosen = new DataTransfer();
        for (const file of files) chosen.items.add(file);
        archivoLibro.files = chosen.files;
        chooseBookFiles(files);
        openBook();
      }
    });
  }

  function start(module) {
    core = module;
    facts = core.facts();
    TEXT_PLAIN = facts.textPlain;
    TEXT_ENCIPHERED = facts.textEnciphered;
    TEXT_DECIPHERED = facts.textDeciphered;
    BOOK_PAGES = facts.bookPages;
    textState = TEXT_PLAIN;
    heldState = TEXT_PLAIN;
    // The fields' lengths are the cipher's.
    for (const field of [clave, claveAcceso]) field.maxLength = facts.passKeyLength;
    for (const field of [clon, clonLibro]) field.maxLength = facts.passCloneLength;
    clon.value = facts.defaultClone;
    clonLibro.value = facts.bookClone;
    for (const name of document.querySelectorAll('.nombre-libro')) name.textContent = facts.bookFileName;
    for (const name of document.querySelectorAll('.nombre-comprobacion')) name.textContent = facts.checkFileName;
    book = new core.BookEditor();
    editor.name.maxLength = facts.nameLength;
    editor.clone.maxLength = facts.cloneLength;
    editor.key.maxLength = facts.keyLength;
    editor.remark.maxLength = facts.remarkLength;
    for (const [operation, caption] of Object.entries(CAPTIONS())) opButtons[operation].textContent = caption;
    buildTabs();

    // Typed, pasted or dropped, the characters that became "?" are counted.
    memo.addEventListener('input', (event) => show(keepCp1252(memo, event)));
    memo.addEventListener('input', () => {
      heldState = TEXT_PLAIN;
    });
    clave.addEventListener('input', (event) => keepCp1252(clave, event));
    clon.addEventListener('input', () => show(''));
    digitsOnly(clon, show);
    // The access field takes letters in upper case, as the window's does.
    claveAcceso.addEventListener('input', (event) => {
      keepCp1252(claveAcceso, event);
      const caret = claveAcceso.selectionEnd;
      claveAcceso.value = core.upperCaseAccessKey(claveAcceso.value);
      claveAcceso.setSelectionRange(caret, caret);
    });
    digitsOnly(clonLibro, (message) => (libroAviso.value = message));
    for (const field of [clave, clon, claveAcceso, clonLibro]) {
      field.addEventListener('click', () => field.select());
    }
    // A new access key for an open book is a change that a download keeps.
    claveAcceso.addEventListener('input', () => book.accessKeyTyped());
    for (const [part, field] of Object.entries(editor)) {
      field.addEventListener('beforeinput', (event) => fitEntryEdit(part, field, event));
      field.addEventListener('input', (event) => {
        keepCp1252(field, event);
        book.setField(part, field.value);
      });
    }
    // Enter in an entry field or the list confirms an armed operation, as
    // Return does in the window.
    for (const place of [...Object.values(editor), entradas]) {
      place.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || entrar.disabled) return;
        event.preventDefault();
        confirmOperation();
      });
    }
    // Leaving or reloading the page asks first while the book has changes
    // or the text area a text that no download holds: nothing is kept in
    // the browser.
    window.addEventListener('beforeunload', (event) => {
      if (!book.state().wouldLose && !unsavedText()) return;
      event.preventDefault();
      event.returnValue = '';
    });
    acceptDrops();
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
    $('imprimir').addEventListener('click', printText);
    $('abrir-libro').addEventListener('click', openBook);
    $('nueva-lista').addEventListener('click', newList);
    $('guardar-libro').addEventListener('click', saveBook);
    // A reload starts with no book file chosen, as the page shows it: some
    // browsers put back the files the input held, and then tell no change
    // when the same names are chosen again.
    archivoLibro.value = '';
    archivoLibro.addEventListener('change', () => chooseBookFiles(archivoLibro.files));
    for (const [operation, button] of Object.entries(opButtons)) {
      button.addEventListener('click', () => arm(operation));
    }
    entrar.addEventListener('click', confirmOperation);
    $('reset').addEventListener('click', resetEntry);

    for (const control of document.querySelectorAll('[disabled]')) control.disabled = false;
    showEditor();
    document.documentElement.dataset.ready = 'true';
  }

  // The module compiles its WebAssembly at once from the page's own bytes:
  // the page's policy allows it no fetch, not even of a data: address.
  new Promise((resolve) => resolve(createSigilero()))
    .then(start)
    .catch((error) => {
      showError(`No se pudo cargar el cifrado: ${error.message || error}`);
    });
})();
