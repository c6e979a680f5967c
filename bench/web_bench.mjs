// The browser build's figures in headless chromium over loopback (scripts/web --bench):
// the first load with an empty cache to the first frame drawn, the bytes downloaded for it
// (compressed, as sent), the frame time while an entry is dragged with the mouse, and the
// page's memory (JavaScript heap and the program's memory) after 1 and after 20 stage loads.
//
//   node web_bench.mjs BUILD_WEB
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const buildWeb = path.resolve(process.argv[2] || path.join(root, 'build/web'));

const server = spawn('python3', [path.join(root, 'tools/web/serve.py'), buildWeb, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (c) => {
  const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(c));
  if (m) resolve(`http://127.0.0.1:${m[1]}/`);
}));
const profile = mkdtempSync(path.join(tmpdir(), 'jiedai-bench-'));
const args = ['--window-size=1280,720', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args,
  defaultViewport: { width: 1280, height: 720 } });
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

try {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Performance.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const started = Date.now();
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.jiedai && window.jiedai.page.frameTimes.length > 0, { polling: 'raf', timeout: 60000 });
  const firstFrame = (Date.now() - started) / 1000;
  await new Promise((r) => setTimeout(r, 500));
  const ask = async (line) => JSON.parse(await page.evaluate((l) => window.jiedai.control(l), line));

  // Dragging an entry's account across the row with the mouse, in the browser's own frames.
  await ask('load S2_Stage3_1');
  await ask('frame 2');
  const item = await ask('object Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01');
  const [x, y] = item.position;
  await page.evaluate(() => { window.jiedai.page.frameTimes.length = 0; });
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 0; i < 120; i++) {
    await page.mouse.move(x + 400 * Math.sin(i / 10), y + 40 * Math.cos(i / 7));
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.mouse.up();
  const frames = await page.evaluate(() => window.jiedai.page.frameTimes.slice());

  const memory = async () => {
    const metrics = (await cdp.send('Performance.getMetrics')).metrics;
    const heap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const program = await page.evaluate(() => window.Module.HEAPU8.length);
    return { heap_mb: +(heap / 1048576).toFixed(1), program_mb: +(program / 1048576).toFixed(1) };
  };
  const scenes = ['S2_Stage1_1', 'S2_Stage2_1', 'S2_Stage3_1', 'S2_Panel_Mix', 'S1_Stage1'];
  await ask(`load ${scenes[0]}`);
  await ask('frame 10');
  const after1 = await memory();
  for (let i = 0; i < 20; i++) {
    await ask(`load ${scenes[i % scenes.length]}`);
    await ask('frame 10');
  }
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.collectGarbage');
  const after20 = await memory();

  console.log(JSON.stringify({
    first_frame_seconds: +firstFrame.toFixed(2),
    first_start_download_mb: +(bytes / 1048576).toFixed(2),
    drag_frames: frames.length,
    drag_frame_ms_median: +median(frames).toFixed(2),
    drag_frame_ms_p90: +[...frames].sort((a, b) => a - b)[Math.floor(frames.length * 0.9)].toFixed(2),
    memory_after_1_load: after1,
    memory_after_20_loads: after20,
  }, null, 1));
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
