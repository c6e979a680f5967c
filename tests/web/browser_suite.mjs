// The browser build played in Debian's headless chromium through the DevTools protocol
// (puppeteer-core): boot to the stage selection, 第二關 answered right and wrong by mouse and
// by keys with the feedback strip shown, the coins and answers kept across a reload, an entry
// placed by tap-tap with touch events, a second tab told that it does not save, the screen
// reader's copy read from the accessibility tree, and the font checked for every character
// the game can show, and the game served by a real class server under /play joining a class and
// uploading its answers through the page's fetch, and a content set assigned to the class
// checked inside the page, its stage played, a changed set refused. Each screen is kept as a PNG
// in OUT.
//
//   node browser_suite.mjs BUILD_WEB OUT        (JIEDAI_CLASS: the jiedai-class program; default
//                                                build/src/jiedai-class)
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const [buildWeb, out] = [path.resolve(process.argv[2] || path.join(root, 'build/web')),
  path.resolve(process.argv[3] || path.join(root, 'build/web-test'))];
mkdirSync(out, { recursive: true });

let server, base, browser, profile;

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(root, 'tools/web/serve.py'), buildWeb, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve(`http://127.0.0.1:${m[1]}/`);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

before(async () => {
  base = await startServer();
  profile = mkdtempSync(path.join(tmpdir(), 'jiedai-chromium-'));
  const args = ['--window-size=1280,720', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args,
    defaultViewport: { width: 1280, height: 720 } });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

async function openGame(page = null, address = base) {
  page = page || (await browser.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.jiedai && document.body.classList.contains('running'), { timeout: 30000 });
  return page;
}

async function ask(page, line) {
  const answer = await page.evaluate((l) => window.jiedai.control(l), line);
  return JSON.parse(answer);
}

// A stage opened for play: a fresh save's first stage offers the timer and the explanation
// first (「第一次玩？」), which 開始 closes, as a new player at the screen would.
async function openStage(page, scene, frames = 2) {
  await ask(page, `load ${scene}`);
  await ask(page, `frame ${frames}`);
  const offer = await ask(page, 'object Canvas/Pause/FirstPlay');
  if (offer.ok && offer.active) {
    const start = await centre(page, 'Canvas/Pause/FirstPlay/Start');
    await page.mouse.click(start.x, start.y);
    await ask(page, 'frame 2');
    assert.equal((await ask(page, 'object Canvas/Pause/FirstPlay')).active, false);
  }
}

// Frames pass until the scene is reached (the page's own frames run as well).
async function untilScene(page, scene, limit = 600) {
  let answer;
  for (let i = 0; i < limit; i++) {
    answer = await ask(page, 'frame 1');
    if (answer.scene === scene) return answer;
  }
  assert.fail(`scene ${scene} not reached: ${JSON.stringify(answer)}`);
}

// The centre of an object on the page: the canvas's pixels are the page's at 1280 x 720.
async function centre(page, objectPath) {
  const o = await ask(page, `object ${objectPath}`);
  assert.ok(o.ok, `${objectPath}: ${JSON.stringify(o)}`);
  return { x: o.position[0], y: o.position[1] };
}

async function shot(page, name) {
  await new Promise((r) => setTimeout(r, 150));  // a browser frame or two to show it
  await page.screenshot({ path: path.join(out, `${name}.png`) });
}

async function staticValue(page, cls, name) {
  const a = await ask(page, `static ${cls} ${name}`);
  assert.ok(a.ok, JSON.stringify(a));
  return a.value;
}

const kButtons = 'Canvas/Question/AnswerBar/AnswerButton/';
async function rightSide(page) {
  const C = 'QuestionDataControllerS2L1_01';
  const increase = (await staticValue(page, C, 'f_HorL')) === 1;
  const debit = await staticValue(page, C, increase ? 'HigherStatusBool' : 'LowerStatusBool');
  return debit ? 'Left' : 'Right';
}

test('boots to the stage selection with mouse clicks', async () => {
  const page = await openGame();
  await shot(page, '01_first_frame');
  // The opening clip, then the page that explains the play, then the menu.
  await untilScene(page, 'S0_Menu222', 1200);
  await shot(page, '02_how_to_play');
  const menu = await centre(page, 'Canvas/Menu');
  await page.mouse.click(menu.x, menu.y);
  await untilScene(page, 'S0_Menu', 120);
  await shot(page, '02_menu');
  const select = await centre(page, 'Canvas/Levels');
  await page.mouse.click(select.x, select.y);
  await untilScene(page, 'S1_Stage1', 120);
  await shot(page, '03_stage_selection');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('第二關 answered right and wrong by mouse and by keys, with the feedback strip, kept across a reload', async () => {
  const page = await openGame();
  await openStage(page, 'S2_Stage2_1', 2);
  const before = (await ask(page, 'setting score')).value || 0;

  // Right by mouse.
  let side = await rightSide(page);
  let at = await centre(page, kButtons + side);
  await page.mouse.click(at.x, at.y);
  await ask(page, 'frame 2');
  let mark = await ask(page, 'object Canvas/Feedback/Mark');
  assert.ok(mark.ok, JSON.stringify(mark));
  await shot(page, '04_right_by_mouse');

  // Wrong by mouse.
  side = await rightSide(page);
  at = await centre(page, kButtons + (side === 'Left' ? 'Right' : 'Left'));
  await page.mouse.click(at.x, at.y);
  await ask(page, 'frame 2');
  await shot(page, '05_wrong_by_mouse');
  const strip = await ask(page, 'tree Canvas/Feedback');
  assert.ok(JSON.stringify(strip).includes('Canvas/Feedback'), JSON.stringify(strip));

  // Right and wrong by keys: ← is 借方, → is 貸方.
  side = await rightSide(page);
  await page.keyboard.press(side === 'Left' ? 'ArrowLeft' : 'ArrowRight');
  await ask(page, 'frame 2');
  await shot(page, '06_right_by_key');
  side = await rightSide(page);
  await page.keyboard.press(side === 'Left' ? 'ArrowRight' : 'ArrowLeft');
  await ask(page, 'frame 2');
  await shot(page, '07_wrong_by_key');

  const history = await ask(page, 'history 4');
  const outcomes = history.records.map((r) => r.outcome).sort();
  assert.deepEqual(outcomes, ['right', 'right', 'wrong', 'wrong']);
  const score = (await ask(page, 'setting score')).value;
  assert.equal(score, before + 2);

  // The save reaches the browser's storage; a reload finds the coins and the answers.
  await page.waitForFunction(() => window.jiedai.page.syncs > 0, { timeout: 10000 });
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.jiedai && document.body.classList.contains('running'), { timeout: 30000 });
  assert.equal((await ask(page, 'setting score')).value, score);
  const kept = await ask(page, 'history 10');
  assert.ok(kept.records.length >= 4, JSON.stringify(kept));
  await openStage(page, 'S2_Stage2_1', 2);
  assert.equal((await ask(page, 'object Canvas/Money')).text, String(score));
  await shot(page, '08_after_reload');
  await page.close();
});

test('an entry is placed by tap-tap with touch events', async () => {
  const page = await openGame();
  await openStage(page, 'S2_Stage3_1', 2);
  const line = 'Canvas/Lines/AnswerField_01';
  const item = `${line}/Parent_Cell01/Children_Money01`;
  const from = await centre(page, item);
  const to = await centre(page, `${line}/J_Cell01`);
  await page.touchscreen.tap(from.x, from.y);
  await ask(page, 'frame 2');
  await shot(page, '09_entry_picked_by_tap');
  await page.touchscreen.tap(to.x, to.y);
  let tree;
  for (let i = 0; i < 60; i++) {
    await ask(page, 'frame 1');
    tree = JSON.stringify(await ask(page, `tree ${line}`));
    if (tree.includes(`${line}/J_Cell01/Children_Money01`)) break;
  }
  assert.ok(tree.includes(`${line}/J_Cell01/Children_Money01`), tree);
  await shot(page, '10_entry_placed_by_tap');
  await page.close();
});

test('a second tab on the same save is told that its progress is not kept', async () => {
  const first = await openGame();
  assert.equal(await first.evaluate(() => window.jiedai.page.owner), true,
    await first.evaluate(() => navigator.locks.query().then((q) => JSON.stringify(q))));
  const second = await openGame();
  await ask(second, 'frame 3');
  const log = JSON.stringify(await ask(second, 'log'));
  assert.ok(log.includes('另一個遊戲視窗正在使用這個存檔'), log);
  assert.equal(await second.evaluate(() => window.jiedai.page.owner), false);
  assert.equal(await first.evaluate(() => window.jiedai.page.owner), true);
  await shot(second, '11_second_tab');
  await second.close();
  await first.close();
});

test('a save the browser refuses shows 無法儲存進度', async () => {
  const page = await browser.newPage();
  // Every write into IndexedDB fails, as with a full or blocked storage.
  await page.evaluateOnNewDocument(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('quota', 'QuotaExceededError'); };
  });
  await openGame(page);
  await openStage(page, 'S2_Stage2_1', 2);
  await ask(page, `click ${kButtons}${await rightSide(page)}`);
  await page.waitForFunction(() => window.jiedai.page.syncFailures > 0, { timeout: 10000 });
  await ask(page, 'frame 2');
  const log = JSON.stringify(await ask(page, 'log'));
  assert.ok(log.includes('無法儲存進度'), log);
  await shot(page, '12_save_refused');
  await page.close();
});

test('a screen reader finds the question, the choices as buttons and the feedback in a live region', async () => {
  const page = await openGame();
  await openStage(page, 'S2_Stage2_1', 30);
  const title = await staticValue(page, 'QuestionDataControllerS2L1_01', 'QuestionTitle');
  const client = await page.createCDPSession();
  const names = async () => (await client.send('Accessibility.getFullAXTree')).nodes
    .filter((n) => !n.ignored).map((n) => ({ role: n.role && n.role.value, name: n.name && n.name.value }));
  await page.waitForFunction((t) => document.getElementById('jiedai-texts').textContent.includes(t), { timeout: 5000 }, title);
  let nodes = await names();
  assert.ok(nodes.some((n) => n.role === 'button' && n.name && n.name.includes('借方')), JSON.stringify(nodes));
  assert.ok(nodes.some((n) => n.role === 'button' && n.name && n.name.includes('貸方')));
  assert.ok(nodes.some((n) => n.name && n.name.includes(title)));
  // The choice pressed through the reader's button is answered, and the mark read out.
  const side = await rightSide(page);
  const label = side === 'Left' ? '借方' : '貸方';
  await page.evaluate((l) => {
    for (const b of document.querySelectorAll('#jiedai-buttons button')) if (b.textContent.includes(l)) { b.click(); return; }
  }, label);
  await page.waitForFunction(() => document.getElementById('jiedai-live').textContent.includes('答對'), { timeout: 5000 });
  nodes = await names();
  const live = nodes.find((n) => n.role === 'log');
  assert.ok(live, 'a live region');
  // The reader's own press (the button is clipped to nothing on screen, so no pointer reaches it).
  await page.evaluate(() => document.getElementById('jiedai-countdown').click());
  await page.waitForFunction(() => document.getElementById('jiedai-live').textContent.includes('剩餘時間'), { timeout: 5000 });
  await page.close();
});

test('the font has every character the game can show', () => {
  const check = path.join(root, 'tools/web/check_font.py');
  execFileSync('/usr/bin/python3', [check, path.join(root, 'resources'), path.join(root, 'src'),
    path.join(buildWeb, '..', 'web-cmake', 'font', 'NotoSansCJKtc-game.otf')], { stdio: 'inherit' });
});

// The class server: its program is the desktop build's (scripts/test builds that first).
const classBinary = process.env.JIEDAI_CLASS || path.join(root, 'build/src/jiedai-class');

function serveClass(database) {
  const serving = spawn(classBinary, ['serve', '--listen', '127.0.0.1:0', '--database', database, '--play', buildWeb],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    serving.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /listening on (http:\/\/\S+)/.exec(text);
      if (m) resolve({ serving, address: m[1] });
    });
    serving.on('exit', (code) => reject(new Error(`the class server ended (${code}): ${text}`)));
  });
}

// Frames pass, the page's fetch answering between them, until `done` holds of `class status`.
async function untilClass(page, done, what, limit = 400) {
  let status;
  for (let i = 0; i < limit; i++) {
    status = await ask(page, 'class status');
    if (done(status)) return status;
    await ask(page, 'frame 1');
    await new Promise((r) => setTimeout(r, 10));
  }
  assert.fail(`${what}: ${JSON.stringify(status)}`);
}

test('the game served under /play joins a class and its answers reach the server through fetch',
  { skip: !existsSync(classBinary) && `no ${classBinary}: build the desktop game first` }, async () => {
    const scratch = mkdtempSync(path.join(tmpdir(), 'jiedai-web-class-'));
    const database = 'sqlite:' + path.join(scratch, 'class.db');
    execFileSync(classBinary, ['add-teacher', '網頁老師', '--database', database], { input: 'web-suite-pass\n', stdio: ['pipe', 'ignore', 'ignore'] });
    const code = execFileSync(classBinary, ['add-class', '一年一班', '--teacher', '網頁老師', '--database', database]).toString().trim();
    const { serving, address } = await serveClass(database);
    try {
      const page = await openGame(null, `${address}/play/`);
      const joining = await ask(page, `class join ${address} ${code} 7 網頁生`);
      assert.ok(joining.ok, JSON.stringify(joining));
      const joined = await untilClass(page, (s) => s.joined, 'the join is answered');
      assert.equal(joined.class.name, '一年一班');

      await openStage(page, 'S2_Stage2_1', 2);
      for (let i = 0; i < 3; i++) {
        const side = await rightSide(page);
        await page.keyboard.press(i === 1 ? (side === 'Left' ? 'ArrowRight' : 'ArrowLeft') : (side === 'Left' ? 'ArrowLeft' : 'ArrowRight'));
        await ask(page, 'frame 2');
      }
      const history = (await ask(page, 'history 100')).records;
      assert.equal(history.length, 3, JSON.stringify(history));
      await untilClass(page, (s) => s.pending === 0 && !s.uploading, 'the outbox empties');
      await shot(page, '13_class_uploaded');

      // The server holds exactly the game's answers, by its own export.
      const exported = execFileSync(classBinary, ['export', code, '--answers', '--database', database]).toString();
      const rows = exported.replace(/^\uFEFF/, '').trim().split(/\r?\n/).slice(1);
      assert.equal(rows.length, history.length, exported);
      for (const r of history) assert.ok(rows.some((row) => row.includes(`"${r.item}"`)), `${r.item} in ${exported}`);
      assert.ok(rows.every((row) => row.startsWith('"7","網頁生"')), exported);
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      serving.kill();
      rmSync(scratch, { recursive: true, force: true });
    }
  });

// The teacher's side of the class server, as the dashboard's page speaks to it.
async function teacherSession(address, name, password) {
  const signed = await fetch(`${address}/api/teacher/sign-in`, { method: 'POST',
    headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ name, password }) });
  assert.equal(signed.status, 200);
  const cookie = /jiedai_session=[^;]+/.exec(signed.headers.get('set-cookie'))[0];
  const { csrf } = await signed.json();
  return async (where, body) => {
    const r = await fetch(`${address}${where}`, { method: 'POST', body: JSON.stringify(body),
      headers: { 'Content-Type': 'application/json', Cookie: cookie, 'X-CSRF-Token': csrf } });
    const answer = await r.json();
    assert.equal(r.status, 200, JSON.stringify(answer));
    return answer;
  };
}

// The shipped table's header and first rows, as a teacher's folder holds them.
function firstRowsOf(table, rows) {
  return readFileSync(path.join(root, 'resources/ExcelData', `${table}.csv`), 'utf8').split('\n').slice(0, rows + 1).join('\n') + '\n';
}

test('a content set assigned to the class is checked inside the page and its stage asks only its questions',
  { skip: !existsSync(classBinary) && `no ${classBinary}: build the desktop game first` }, async () => {
    const scratch = mkdtempSync(path.join(tmpdir(), 'jiedai-web-content-'));
    const dbFile = path.join(scratch, 'class.db');
    const database = 'sqlite:' + dbFile;
    execFileSync(classBinary, ['add-teacher', '網頁老師', '--database', database], { input: 'web-suite-pass\n', stdio: ['pipe', 'ignore', 'ignore'] });
    const code = execFileSync(classBinary, ['add-class', '一年二班', '--teacher', '網頁老師', '--database', database]).toString().trim();
    const { serving, address } = await serveClass(database);
    try {
      const change = await teacherSession(address, '網頁老師', 'web-suite-pass');
      const due = Math.floor(Date.now() / 1000) + 86400;
      const assign = async (name) => {
        const set = await change('/api/teacher/content-sets', { name, files: { 'ExcelData/Stage1_Level1.csv': firstRowsOf('Stage1_Level1', 3) } });
        const made = await change(`/api/teacher/classes/${code}/assignments`,
          { kind: 'content', target: 'S2_Stage1_1', due_at: due, content_set: set.id });
        return { set: set.id, assignment: made.id };
      };
      const kept = await assign('三題');
      const tampered = await assign('被改過的教材');
      // A set changed on its way (here in the server's own database) is refused by the game's checker.
      const broken = JSON.stringify({ 'ExcelData/Stage1_Level1.csv':
        'no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n1,外星,租金收入,FALSE,TRUE\n' });
      execFileSync('sqlite3', [dbFile, `UPDATE content_sets SET files = '${broken}' WHERE id = ${tampered.set}`]);

      const page = await openGame(null, `${address}/play/`);
      assert.ok((await ask(page, `class join ${address} ${code} 3 小網`)).ok);
      await untilClass(page, (s) => s.joined && s.assignments.length === 2, 'the assignments are listed');
      await ask(page, 'load S1_Stage1');
      await ask(page, 'frame 2');
      const told = '老師的教材沒有通過檢查，這項作業無法開始：請告訴老師（ExcelData/Stage1_Level1.csv 第 1 列等 3 個問題）';
      await ask(page, 'log');  // what was written before
      assert.ok((await ask(page, `class start ${tampered.assignment}`)).ok);
      let lines = [];
      for (let i = 0; i < 300 && !lines.some((l) => l.includes(told)); i++) {
        await ask(page, 'frame 1');
        await new Promise((r) => setTimeout(r, 10));
        lines = lines.concat((await ask(page, 'log')).lines);
      }
      assert.equal(lines.filter((l) => l.includes(`提示：${told}`)).length, 1, JSON.stringify(lines.slice(-8)));
      await shot(page, '14_class_set_refused');
      assert.equal((await ask(page, 'frame 1')).scene, 'S1_Stage1');
      assert.equal((await ask(page, 'class status')).content, '');

      assert.ok((await ask(page, `class start ${kept.assignment}`)).ok);
      await untilScene(page, 'S2_Stage1_1', 300);
      const playing = await ask(page, 'class status');
      assert.equal(playing.playing, kept.assignment);
      assert.equal(playing.content, `/save/content/${kept.set}`);  // in the save, on IndexedDB
      await ask(page, 'frame 2');
      const offer = await ask(page, 'object Canvas/Pause/FirstPlay');
      if (offer.ok && offer.active) {
        const start = await centre(page, 'Canvas/Pause/FirstPlay/Start');
        await page.mouse.click(start.x, start.y);
        await ask(page, 'frame 2');
      }
      await shot(page, '15_class_set_stage');
      for (let press = 0; press < 6 && (await ask(page, 'frame 1')).scene === 'S2_Stage1_1'; press++) {
        await ask(page, `key ${press % 5 + 1}`);
        await ask(page, 'frame 2');
      }
      const asked = (await ask(page, 'history 100')).records.map((r) => r.item.split('#').slice(0, 2).join('#'));
      assert.ok(asked.length > 0);
      for (const item of asked) assert.ok(['Stage1_Level1#1', 'Stage1_Level1#2', 'Stage1_Level1#3'].includes(item), asked.join(' '));
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      serving.kill();
      rmSync(scratch, { recursive: true, force: true });
    }
  });
