'use strict';
// The bench page. Everything it shows of files, ports, names and radios goes
// in as text (textContent, an input's value), never as HTML.

const SETTINGS = [
    [ 'radio_type', 'RADIO TYPE' ],
    [ 'number_of_channels', 'NUMBER OF CHANNELS' ],
    [ 'id_number', 'ID NUMBER' ],
    [ 'battery_saver', 'BATTERY SAVER' ],
    [ 'tx_time_out_timer', 'TX TIME-OUT TIMER' ],
    [ 'scan_hold_time', 'SCAN HOLD TIME' ],
    [ 'priority_channel', 'PRIORITY CHANNEL' ],
    [ 'priority_mode', 'PRIORITY MODE' ],
    [ 'pri_key_lockout', 'PRI KEY LOCKOUT' ],
    [ 'ent_clr_key_lockout', 'ENT/CLR KEY LOCKOUT' ],
];
const CHANNEL_FIELDS = [
    [ 'name', 'name' ], [ 'scan', 'scan' ], [ 'rx_freq', 'freq' ], [ 'rx_ql', 'code' ], [ 'tx_freq', 'freq' ],
    [ 'tx_ql', 'code' ]
];
const CHANNELS = 14;
const FORMATS = {
    fil : 'fil',
    toml : 'toml',
    json : 'json',
    csv : 'csv',
    hex : 'hex'
};

let page = null; // the JSON radio file the grid was last filled from
let cells = [];  // cells[column][row]: column 0 the settings, 1.. the channel fields
const undoStack = [];
const redoStack = [];
let checkTimer = null;
let checkRound = 0;
const rows = new Map(); // "job/slot" -> the production line's row
const jobs = new Map(); // id -> {verb, ports, state}
const logRecords = [];
let lastDryRun = null;

const $ = (id) => document.getElementById(id);

function el(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes || {})) {
        if (key === 'class')
            node.className = value;
        else if (key === 'dataset')
            Object.assign(node.dataset, value);
        else
            node.setAttribute(key, value);
    }
    for (const child of children)
        node.append(child instanceof Node ? child : document.createTextNode(String(child ?? '')));
    return node;
}

function status(text, kind) {
    const node = $('status');
    node.textContent = text;
    node.className = 'status ' + (kind || '');
}

async function api(method, path, body, type) {
    const options = {method, credentials : 'same-origin', headers : {}};
    if (body !== undefined) {
        options.body = body;
        options.headers['Content-Type'] = type || 'application/json';
    }
    const response = await fetch(path, options);
    const text = await response.text();
    let json = null;
    try {
        json = text ? JSON.parse(text) : null;
    } catch (e) {
        json = null;
    }
    return {ok : response.ok, status : response.status, json, text};
}

function failureText(answer) {
    if (answer.json && answer.json.error) {
        const problems = (answer.json.problems || []).map((p) => p.message);
        return [ answer.json.error, ...problems ].join('; ');
    }
    return 'the server answered ' + answer.status;
}

// --- the grid -------------------------------------------------------------------

function fieldName(column, row) {
    if (column === 0) return SETTINGS[row][0];
    return 'channel ' + (row + 1) + ' ' + CHANNEL_FIELDS[column - 1][0];
}

function makeCell(column, row, kind) {
    const input = el('input', {
        class : 'cell ' + kind,
        spellcheck : 'false',
        autocomplete : 'off',
        dataset : {column : String(column), row : String(row), field : fieldName(column, row)}
    });
    input.setAttribute('aria-label', fieldName(column, row));
    input.addEventListener('focus', () => { input.dataset.before = input.value; });
    input.addEventListener('input', () => scheduleCheck());
    input.addEventListener('change', () => {
        if (input.dataset.before !== input.value) {
            undoStack.push({field : input.dataset.field, before : input.dataset.before, after : input.value});
            redoStack.length = 0;
            input.dataset.before = input.value;
        }
    });
    input.addEventListener('keydown', (event) => moveFrom(input, event));
    cells[column][row] = input;
    return input;
}

function buildGrid() {
    cells = Array.from({length : CHANNEL_FIELDS.length + 1}, () => []);
    const settings = $('settings').tBodies[0];
    SETTINGS.forEach(([ key, label ], row) => {
        settings.append(el('tr', {}, el('th', {scope : 'row'}, label), el('td', {}, makeCell(0, row, 'setting'))));
    });
    const channels = $('channels').tBodies[0];
    for (let row = 0; row < CHANNELS; ++row) {
        const tr = el('tr', {}, el('td', {}, String(row + 1)));
        CHANNEL_FIELDS.forEach(([, kind ], at) => tr.append(el('td', {}, makeCell(at + 1, row, kind))));
        channels.append(tr);
    }
}

function moveFrom(input, event) {
    const column = Number(input.dataset.column);
    const row = Number(input.dataset.row);
    let to = null;
    const atStart = input.selectionStart === 0 && input.selectionEnd === 0;
    const atEnd = input.selectionStart === input.value.length;
    if (event.key === 'Enter' || event.key === 'ArrowDown')
        to = [ column, row + 1 ];
    else if (event.key === 'ArrowUp')
        to = [ column, row - 1 ];
    else if (event.key === 'ArrowLeft' && atStart)
        to = [ column - 1, row ];
    else if (event.key === 'ArrowRight' && atEnd)
        to = [ column + 1, row ];
    else if ((event.ctrlKey || event.metaKey) && event.key === 'z') {
        event.preventDefault();
        undo();
        return;
    } else if ((event.ctrlKey || event.metaKey) && event.key === 'y') {
        event.preventDefault();
        redo();
        return;
    }
    if (!to) return;
    const [c, r] = to;
    if (!cells[c] || !cells[c][r]) return;
    event.preventDefault();
    input.dispatchEvent(new Event('change'));
    cells[c][r].focus();
    cells[c][r].select();
}

function cellOf(field) { return document.querySelector('input.cell[data-field="' + CSS.escape(field) + '"]'); }

function fillGrid(json) {
    page = json;
    SETTINGS.forEach(([ key ], row) => { cells[0][row].value = (json.settings || {})[key] ?? ''; });
    for (let row = 0; row < CHANNELS; ++row) {
        const channel = (json.channels || {})[String(row + 1)] || {};
        CHANNEL_FIELDS.forEach(([ key ], at) => { cells[at + 1][row].value = channel[key] ?? ''; });
    }
    markProblems({problems : [], warnings : []});
}

function gridJson() {
    const json = JSON.parse(JSON.stringify(page || {}));
    json.settings = json.settings || {};
    json.channels = json.channels || {};
    SETTINGS.forEach(([ key ], row) => { json.settings[key] = cells[0][row].value; });
    for (let row = 0; row < CHANNELS; ++row) {
        const channel = json.channels[String(row + 1)] || {};
        CHANNEL_FIELDS.forEach(([ key ], at) => {
            const value = cells[at + 1][row].value;
            if (key === 'name' && value === '')
                delete channel.name;
            else
                channel[key] = value;
        });
        json.channels[String(row + 1)] = channel;
    }
    return json;
}

function markProblems(check) {
    for (const column of cells)
        for (const input of column) {
            input.classList.remove('problem', 'warning');
            input.title = '';
        }
    const list = $('problems');
    list.replaceChildren();
    for (const [kind, found] of [[ 'problem', check.problems || [] ], [ 'warning', check.warnings || [] ]]) {
        for (const problem of found) {
            const input = problem.field ? cellOf(problem.field) : null;
            const text = (problem.field ? problem.field + ': ' : '') +
                         (problem.value !== '' ? '"' + problem.value + '": ' : '') + problem.allowed;
            if (input) {
                if (kind === 'problem' || !input.classList.contains('problem')) input.classList.add(kind);
                input.title = text;
                input.dataset.message = text;
            }
            list.append(el('li', {class : kind, dataset : {field : problem.field || ''}}, text));
        }
    }
}

function scheduleCheck() {
    clearTimeout(checkTimer);
    checkTimer = setTimeout(checkGrid, 120);
}

// Each cell is checked as typed by the server's own rules; a page without
// problems becomes the page being edited at once.
async function checkGrid() {
    const round = ++checkRound;
    const body = JSON.stringify(gridJson());
    const answer = await api('POST', '/api/check?format=json', body);
    if (round !== checkRound || !answer.json) return;
    markProblems(answer.json);
    const problems = (answer.json.problems || []).length;
    const warnings = (answer.json.warnings || []).length;
    $('checked').textContent = problems   ? problems + ' problem(s): not taken'
                               : warnings ? warnings + ' warning(s)'
                                          : 'checked';
    if (problems) return;
    const put = await api('PUT', '/api/page', body);
    if (put.ok) {
        page = JSON.parse(body);
        status('page taken');
    } else
        status(failureText(put), 'failed');
}

function setCell(field, value) {
    const input = cellOf(field);
    if (!input) return;
    input.value = value;
    input.dataset.before = value;
    input.focus();
    scheduleCheck();
}

function undo() {
    const change = undoStack.pop();
    if (!change) return;
    redoStack.push(change);
    setCell(change.field, change.before);
}

function redo() {
    const change = redoStack.pop();
    if (!change) return;
    undoStack.push(change);
    setCell(change.field, change.after);
}

async function loadPage() {
    const answer = await api('GET', '/api/page');
    if (answer.ok && answer.json)
        fillGrid(answer.json);
    else
        status(failureText(answer), 'failed');
}

// --- files ----------------------------------------------------------------------

async function loadFiles() {
    const answer = await api('GET', '/api/files');
    const body = $('files').tBodies[0];
    body.replaceChildren();
    const choices = [ el('option', {value : ''}, 'the page being edited') ];
    for (const file of answer.json || []) {
        const open = el('button', {type : 'button'}, 'OPEN');
        open.addEventListener('click', () => openFile(file.name));
        const raw = el('a', {href : '/api/files/' + encodeURIComponent(file.name) + '?raw=1', download : file.name},
                       'DOWNLOAD');
        body.append(
            el('tr', {}, el('td', {}, file.name), el('td', {}, String(file.size)), el('td', {}, open, ' ', raw)));
        choices.push(el('option', {value : file.name}, file.name));
    }
    for (const id of ['diff-a', 'diff-b']) $(id).replaceChildren(...choices.map((o) => o.cloneNode(true)));
}

async function openFile(name) {
    const answer = await api('GET', '/api/files/' + encodeURIComponent(name));
    if (!answer.ok) return status(failureText(answer), 'failed');
    const put = await api('PUT', '/api/page?name=' + encodeURIComponent(name), answer.text);
    if (!put.ok) return status(failureText(put), 'failed');
    fillGrid(answer.json);
    $('name').textContent = 'NAME: ' + name;
    status('opened ' + name);
    show('grid');
}

async function saveFile() {
    const name = $('save-name').value.trim();
    if (!name) return status('name the file first', 'failed');
    const answer = await api('PUT', '/api/files/' + encodeURIComponent(name), '');
    if (!answer.ok) return status(failureText(answer), 'failed');
    status('saved ' + name);
    loadFiles();
}

async function uploadFile(file) {
    const extension = file.name.split('.').pop().toLowerCase();
    const format = FORMATS[extension];
    if (!format) return status(file.name + ': the name must end in .FIL, .toml, .json, .csv or .hex', 'failed');
    const bytes = await file.arrayBuffer();
    const put = await api('PUT', '/api/page?format=' + format + '&name=' + encodeURIComponent(file.name), bytes,
                          'application/octet-stream');
    if (!put.ok) return status(failureText(put), 'failed');
    await loadPage();
    $('name').textContent = 'NAME: ' + file.name;
    status('uploaded ' + file.name);
    show('grid');
}

function flatten(json) {
    const fields = new Map();
    for (const [key, value] of Object.entries(json.settings || {})) fields.set(key, value);
    for (const [number, channel] of Object.entries(json.channels || {}))
        for (const [key, value] of Object.entries(channel)) fields.set('channel ' + number + ' ' + key, value);
    for (const [key, value] of Object.entries(json.option_words || {})) fields.set('option word ' + key, value);
    return fields;
}

function differences(a, b) {
    const one = flatten(a);
    const other = flatten(b);
    const found = [];
    for (const key of new Set([...one.keys(), ...other.keys() ]))
        if (JSON.stringify(one.get(key) ?? '') !== JSON.stringify(other.get(key) ?? ''))
            found.push([ key, one.get(key) ?? '', other.get(key) ?? '' ]);
    return found;
}

async function pageOf(name) {
    const answer = await api('GET', name ? '/api/files/' + encodeURIComponent(name) : '/api/page');
    if (!answer.ok) throw new Error(failureText(answer));
    return answer.json;
}

async function diffFiles() {
    try {
        const found = differences(await pageOf($('diff-a').value), await pageOf($('diff-b').value));
        const body = $('differences').tBodies[0];
        body.replaceChildren(...found.map(
            ([ field, a, b ]) => el('tr', {}, el('td', {}, field), el('td', {}, String(a)), el('td', {}, String(b)))));
        status(found.length ? found.length + ' difference(s)' : 'alike');
    } catch (e) {
        status(e.message, 'failed');
    }
}

// --- ports ----------------------------------------------------------------------

async function loadPorts() {
    const answer = await api('GET', '/api/ports');
    const body = $('ports').tBodies[0];
    body.replaceChildren();
    for (const port of answer.json || []) {
        const adapter = port.usb
                            ? [ port.vendor_id + ':' + port.product_id, port.manufacturer, port.product, port.serial ]
                                  .filter(Boolean)
                                  .join(' ')
                            : port.driver;
        const access = (port.owner || '') + ':' + (port.group || '') + ' ' + port.mode +
                       (port.may_open ? ', you may open it' : ', you may not open it: ' + port.fix);
        const holders =
            port.holders.length ? port.holders.map((h) => h.program + ' (process ' + h.pid + ')').join(', ') : 'free';
        const use = el('button', {type : 'button'}, 'USE');
        use.addEventListener('click', () => {
            const ports = $('job-ports');
            ports.value = (ports.value + ' ' + port.device).trim();
        });
        body.append(el('tr', {}, el('td', {}, port.device, ' ', use), el('td', {}, port.by_id || ''),
                       el('td', {}, adapter || ''), el('td', {}, access), el('td', {}, holders)));
    }
}

// --- jobs -----------------------------------------------------------------------

function portsGiven() { return $('job-ports').value.split(/[\s,]+/).filter(Boolean); }

function writeOptions() {
    const options = {};
    if ($('opt-keep-id').checked) options['keep-id'] = true;
    if ($('opt-option-words').checked) options['write-option-words'] = true;
    if ($('opt-verify').checked) options.verify = true;
    if ($('opt-fit-channels').checked) options['fit-channels'] = true;
    if ($('opt-backup').value) options.backup = $('opt-backup').value;
    if ($('opt-no-backup').checked) options['no-backup'] = true;
    if ($('opt-pace').value !== 'described') options.pace = $('opt-pace').value;
    return options;
}

async function startJob(verb, ports, options) {
    const answer = await api('POST', '/api/jobs', JSON.stringify({verb, ports, options}));
    if (!answer.ok) {
        status(failureText(answer), 'failed');
        return null;
    }
    // Its first events may have come before this answer.
    const known = Object.assign({state : 'running'}, jobs.get(answer.json.id) || {}, {verb, ports});
    jobs.set(answer.json.id, known);
    if (known.watching)
        status('watching for radios plugged in (job ' + answer.json.id + ')');
    else if (known.state === 'running')
        status(verb + ' started (job ' + answer.json.id + ')');
    return answer.json.id;
}

async function confirmWrite(ports, options) {
    const keeps =
        options['keep-id'] ? 'keeps its own ID' : 'gets the ID of the page (' + (cells[0][2].value || 'none') + ')';
    const words = options['write-option-words'] ? 'and the option words of the page' : 'and keeps its own option words';
    const after = [];
    if (options.backup)
        after.push('Each radio\'s old programming is read first and kept in the folder ' + options.backup +
                   ' of the served folder.');
    else if (options['no-backup'])
        after.push('No backup of the radios\' old programming is kept.');
    else
        after.push('Each radio\'s old programming is read first and kept in the server\'s own folder of backups, ' +
                   'zok-editor/backups in its data folder ($XDG_DATA_HOME, else ~/.local/share).');
    if (options.verify) after.push('Each radio is read back after the write and compared with the page.');
    $('confirm-text').textContent =
        [ 'Write the page to ' + ports.join(', ') + '? Each radio ' + keeps + ' ' + words + '.', ...after ].join(' ');
    const dialog = $('confirm');
    dialog.showModal();
    return new Promise(
        (resolve) => dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), {once : true}));
}

async function probeRadios() {
    const ports = portsGiven();
    if (!ports.length) return status('name the ports to probe', 'failed');
    const body = $('probed').tBodies[0];
    body.replaceChildren();
    $('probed').hidden = false;
    for (const port of ports) {
        const answer = await api('POST', '/api/probe', JSON.stringify({port}));
        const found = answer.json || {};
        if (answer.ok)
            body.append(el('tr', {class : 'done'}, el('td', {}, port),
                           el('td', {}, found.band + ', ' + found.channels + ' channels'),
                           el('td', {}, 'parameter byte ' + found.parameter_byte), el('td', {}, found.id || 'no ID')));
        else
            body.append(el('tr', {class : 'failed'}, el('td', {}, port),
                           el('td', {colspan : '3'}, found.failure ? found.failure.message : failureText(answer))));
    }
    status('probed ' + ports.length + ' port(s); nothing written');
}

async function readRadio() {
    const ports = portsGiven();
    if (ports.length !== 1) return status('a read names one port', 'failed');
    // A read goes at the pace chosen for the writes.
    await startJob('read', ports, $('opt-pace').value !== 'described' ? {pace : $('opt-pace').value} : {});
}

async function writeRadios() {
    const ports = portsGiven();
    if (!ports.length) return status('name the ports to write', 'failed');
    const options = writeOptions();
    if (!(await confirmWrite(ports, options))) return status('nothing written');
    await startJob('write', ports, options);
}

async function dryRun() {
    const ports = portsGiven();
    if (!ports.length) return status('name the ports to compare', 'failed');
    const id = await startJob('dry-run', ports, writeOptions());
    if (id) lastDryRun = id;
}

async function showDryRun(id) {
    const answer = await api('GET', '/api/jobs/' + id);
    if (!answer.ok) return;
    const body = $('changes').tBodies[0];
    body.replaceChildren();
    for (const radio of answer.json.radios) {
        if (!radio.changes) {
            body.append(el('tr', {class : 'failed'}, el('td', {}, radio.port),
                           el('td', {colspan : '3'}, radio.failure ? radio.failure.message : radio.result)));
            continue;
        }
        if (!radio.changes.length)
            body.append(el('tr', {}, el('td', {}, radio.port), el('td', {colspan : '3'}, 'nothing would change')));
        for (const change of radio.changes)
            body.append(el('tr', {}, el('td', {}, radio.port), el('td', {}, change.field), el('td', {}, change.radio),
                           el('td', {}, change.page)));
    }
    $('changes').hidden = false;
}

async function startWatch() {
    const options = writeOptions();
    if ($('watch-id-from').value) options['id-from'] = $('watch-id-from').value;
    if ($('watch-count').value) options.count = Number($('watch-count').value);
    if ($('watch-match').value) options.match = $('watch-match').value;
    if ($('watch-dir').value) options['watch-dir'] = $('watch-dir').value;
    const id = await startJob('watch', [], options);
    if (id) $('watch-stop').dataset.job = id;
}

async function stopWatch() {
    const ids = [...jobs.entries() ].filter(([, job ]) => job.state === 'running').map(([ id ]) => id);
    for (const id of ids) await api('DELETE', '/api/jobs/' + id);
    status(ids.length ? 'stopping' : 'nothing runs');
}

// --- the production line and the log, live from every job's events ------------

let audio = null;
function chirp(ok) {
    try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.frequency.value = ok ? 880 : 220;
        gain.gain.value = 0.1;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + (ok ? 0.15 : 0.5));
    } catch (e) { /* no sound on this machine */
    }
}

// The production line's counts: the radios of its watches.
function counts() {
    let done = 0, failed = 0, running = 0;
    for (const row of rows.values()) {
        if (row.dataset.verb !== 'watch') continue;
        if (row.dataset.result === 'written')
            ++done;
        else if (row.dataset.result === 'failed' || row.dataset.result === 'stopped')
            ++failed;
        else
            ++running;
    }
    $('count-done').textContent = done;
    $('count-failed').textContent = failed;
    $('count-running').textContent = running;
}

function onRadio(event) {
    const radio = JSON.parse(event.data);
    const key = radio.job + '/' + radio.slot;
    let row = rows.get(key);
    if (!row) {
        row = el('tr', {dataset : {key}}, el('td'), el('td'), el('td'), el('td'),
                 el('td', {}, el('progress', {max : '64', value : '0'})), el('td'));
        rows.set(key, row);
        $('rows').tBodies[0].prepend(row);
    }
    const [job, port, id, stage, progress, result] = row.cells;
    row.dataset.verb = radio.verb;
    job.textContent = radio.job;
    port.textContent = radio.port;
    id.textContent = radio.id ?? '';
    stage.textContent = radio.phase;
    const bar = progress.firstChild;
    bar.max = radio.words || 64;
    bar.value = radio.words_done > 0 ? radio.words_done : 0;
    const ended = radio.result && !row.dataset.result;
    if (radio.result) {
        row.dataset.result = radio.result;
        result.textContent = radio.result + (radio.failure ? ': ' + radio.failure.message : '');
        row.className = radio.result === 'failed' || radio.result === 'stopped' ? 'failed' : 'done';
    }
    if (ended) {
        chirp(row.className === 'done');
        const job = jobs.get(String(radio.job));
        addLog({
            time : new Date(radio.at_ms || Date.now()).toISOString(),
            job : radio.job,
            verb : job ? job.verb : '',
            port : radio.port,
            id : radio.id ?? '',
            result : radio.result,
            words : radio.words_transferred ?? 0,
            failure : radio.failure ? radio.failure.message : ''
        });
    }
    counts();
}

async function onJob(event) {
    const job = JSON.parse(event.data);
    const known = jobs.get(job.id) || {verb : job.verb, ports : []};
    known.state = job.state;
    if (job.watching) known.watching = true;
    jobs.set(job.id, known);
    if (job.watching) status('watching for radios plugged in (job ' + job.id + ')');
    if (job.state === 'running') return;
    status(job.verb + ' ' + job.state + ' (job ' + job.id + ')', job.state === 'done' ? 'done' : 'failed');
    if (job.verb === 'read' && job.state === 'done') await loadPage();
    if (job.verb === 'dry-run' && job.id === lastDryRun) await showDryRun(job.id);
}

function addLog(record) {
    logRecords.push(record);
    const row = el('tr', {},
                   ...['time', 'job', 'verb', 'port', 'id', 'result', 'words', 'failure'].map(
                       (key) => el('td', {}, String(record[key]))));
    $('log').tBodies[0].prepend(row);
    filterLog();
}

function filterLog() {
    const filter = $('log-filter').value.toLowerCase();
    for (const row of $('log').tBodies[0].rows)
        row.hidden = filter !== '' && !row.textContent.toLowerCase().includes(filter);
}

function downloadLog() {
    const text = logRecords.map((r) => JSON.stringify(r)).join('\n') + '\n';
    const link = el('a', {
        href : URL.createObjectURL(new Blob([ text ], {type : 'application/x-ndjson'})),
        download : 'bench-log.jsonl'
    });
    document.body.append(link);
    link.click();
    link.remove();
}

function listen() {
    const events = new EventSource('/api/events');
    events.addEventListener('radio', onRadio);
    events.addEventListener('job', onJob);
    events.addEventListener('error', () => status('the server is not answering; trying again', 'failed'));
    events.addEventListener('open', () => status('connected'));
}

// --- the views --------------------------------------------------------------------

function show(view) {
    for (const section of document.querySelectorAll('.view')) section.hidden = section.id !== 'view-' + view;
    for (const button of document.querySelectorAll('nav button'))
        button.classList.toggle('chosen', button.dataset.view === view);
    if (view === 'files') loadFiles();
    if (view === 'ports') loadPorts();
}

function start() {
    buildGrid();
    for (const button of document.querySelectorAll('nav button'))
        button.addEventListener('click', () => show(button.dataset.view));
    $('undo').addEventListener('click', undo);
    $('redo').addEventListener('click', redo);
    $('save').addEventListener('click', saveFile);
    $('upload').addEventListener('change', (event) => {
        if (event.target.files[0]) uploadFile(event.target.files[0]);
    });
    $('download-format').addEventListener('change', () => {
        const format = $('download-format').value;
        $('download').href = '/api/page?format=' + format;
        $('download').download = 'page.' + (format === 'fil' ? 'FIL' : format);
    });
    $('diff').addEventListener('click', diffFiles);
    $('refresh-ports').addEventListener('click', loadPorts);
    $('read').addEventListener('click', readRadio);
    $('probe').addEventListener('click', probeRadios);
    $('write').addEventListener('click', writeRadios);
    $('dry-run').addEventListener('click', dryRun);
    $('watch-start').addEventListener('click', startWatch);
    $('watch-stop').addEventListener('click', stopWatch);
    $('log-filter').addEventListener('input', filterLog);
    $('log-download').addEventListener('click', downloadLog);
    loadPage();
    listen();
}

start();
