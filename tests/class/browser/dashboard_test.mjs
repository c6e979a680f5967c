// The teacher's dashboard in Debian's headless Chromium, driven through the DevTools protocol
// (puppeteer-core): sign in, read the overview, see it follow a new answer, open a student,
// assign a topic quiz that the student's game then receives, look at the most-missed items,
// export both CSVs, remove a student, and the print view. Screenshots of each page go to SHOTS.
//
//   node dashboard_test.mjs JIEDAI_CLASS_BINARY SHOTS_DIR
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const [binary, shots] = process.argv.slice(2);
mkdirSync(shots, { recursive: true });
const scratch = mkdtempSync(join(tmpdir(), "jiedai-class-browser-"));
const database = "sqlite:" + join(scratch, "class.db");
let passed = 0, failed = 0;
function check(what, ok, detail = "") {
  if (ok) passed++;
  else { failed++; console.error(`FAILED: ${what} ${detail}`); }
}

function findChromium() {
  for (const name of [process.env.CHROMIUM, "chromium", "chromium-browser", "google-chrome"]) {
    if (!name) continue;
    try { return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error("no chromium on PATH (scripts/deps installs Debian's chromium)");
}

execFileSync(binary, ["add-teacher", "林老師", "--database", database], { input: "browser-test-pass\n", stdio: ["pipe", "ignore", "ignore"] });
const code = execFileSync(binary, ["add-class", "二年五班", "--teacher", "林老師", "--database", database]).toString().trim();

const server = spawn(binary, ["serve", "--listen", "127.0.0.1:0", "--database", database], { stdio: ["ignore", "pipe", "inherit"] });
const base = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (chunk) => {
    text += chunk;
    const found = text.match(/listening on (http:\/\/\S+)/);
    if (found) resolve(found[1]);
  });
  server.on("exit", () => reject(new Error("the server stopped: " + text)));
});

async function call(method, path, body, token) {
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = "Bearer " + token;
  const response = await fetch(base + path, { method, headers, body: body && JSON.stringify(body) });
  return response.json();
}
const now = () => Math.floor(Date.now() / 1000);
let serial = 0;
const answer = (stage, item, outcome, given, expected, kind = "direction") => ({
  id: `browser-${++serial}-${now()}`, type: "answer", at: now() - 30, stage, kind, item,
  question: item.includes("#7") ? "應付帳款 增加" : "預付租金 增加", given, expected, outcome, seconds: 2.1,
  category: kind === "panel" ? "分錄" : "負債", reason: "應付帳款是負債，負債增加記貸方",
});

const students = [];
for (const [seat, nickname] of [[1, "小安"], [2, "小博"], [3, "小晴"]])
  students.push((await call("POST", "/api/v1/join", { code, seat, nickname })).token);
await call("POST", "/api/v1/records", { records: [
  answer("S2_Stage2_1", "Stage1_Level1#7#增加", "right", "貸方", "貸方"),
  answer("S2_Stage2_1", "Stage1_Level1#9#增加", "wrong", "貸方", "借方"),
  answer("S2_Stage1_1", "Stage1_Level1#7", "right", "負債", "負債", "classification"),
  { id: `browser-paper-1`, type: "play", at: now() - 900, stage: "S2_MockExam", right: 50, wrong: 30, timeouts: 0, seconds: 3000, coins: 0, cleared: false },
  { id: `browser-paper-2`, type: "play", at: now() - 60, stage: "S2_MockExam", right: 66, wrong: 14, timeouts: 0, seconds: 2800, coins: 0, cleared: true },
] }, students[0]);
await call("POST", "/api/v1/records", { records: [
  answer("S2_Stage2_1", "Stage1_Level1#9#增加", "wrong", "貸方", "借方"),
  answer("S2_Stage2_1", "Stage1_Level1#9#增加", "timeout", "", "借方"),
] }, students[1]);

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--lang=zh-TW", "--window-size=1366,900"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), args, userDataDir: join(scratch, "profile"),
  defaultViewport: { width: 1366, height: 900 } });
try {
  const page = await browser.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(e.message));
  // A 401 is the page asking whether a teacher is signed in, and the wrong password's answer.
  page.on("console", (m) => { if (m.type() === "error" && !m.text().includes("status of 401")) pageErrors.push(m.text()); });

  await page.goto(base + "/", { waitUntil: "networkidle0" });
  await page.waitForSelector("#name");
  await page.screenshot({ path: join(shots, "1-sign-in.png") });
  // A wrong password first: the page says so and stays.
  await page.type("#name", "林老師");
  await page.type("#password", "not the password");
  await page.click("#sign-in");
  await page.waitForFunction(() => !document.getElementById("notice").hidden);
  check("a wrong password is refused in Chinese", (await page.$eval("#notice", (n) => n.textContent)).includes("帳號或密碼不正確"));
  await page.type("#password", "browser-test-pass");
  await page.click("#sign-in");
  await page.waitForSelector(`a[href="#/class/${code}"]`);
  await page.screenshot({ path: join(shots, "2-classes.png") });
  const cookies = await page.cookies();
  check("the session cookie is HttpOnly and SameSite", cookies.some((c) => c.name === "jiedai_session" && c.httpOnly && c.sameSite === "Strict"));

  await page.click(`a[href="#/class/${code}"]`);
  await page.waitForSelector("#heat-map");
  const count = async () => Number(await page.$eval("#answer-count", (n) => n.textContent));
  check("the overview counts the answers", (await count()) === 5, String(await count()));
  check("the overview's class accuracy", (await page.$eval("#class-accuracy", (n) => n.textContent)) === "40%");
  const firstRow = await page.$$eval("#heat-map tbody tr:first-child td", (cells) => cells.map((c) => c.textContent));
  check("the heat map's first row", firstRow[1] === "小安" && firstRow.includes("50%") && firstRow.includes("100%"), firstRow.join("|"));
  await page.screenshot({ path: join(shots, "3-overview.png"), fullPage: true });

  // Live: a new answer shows within 2 s.
  const sent = Date.now();
  await call("POST", "/api/v1/records", { records: [answer("S2_Stage2_1", "Stage1_Level1#7#增加", "right", "貸方", "貸方")] }, students[2]);
  await page.waitForFunction(() => document.getElementById("answer-count")?.textContent === "6", { timeout: 5000 });
  const lag = Date.now() - sent;
  check("the overview follows a new answer within 2 s", lag <= 2000, `${lag} ms`);
  console.log(`overview updated ${lag} ms after the answer`);

  await page.click('a[href$="/student/1"]');
  await page.waitForSelector("#history");
  check("the student's accuracy", (await page.$eval("#student-accuracy", (n) => n.textContent)) === "67%");
  check("the student's papers", (await page.$$(".trend div")).length === 2);
  await page.screenshot({ path: join(shots, "4-student.png"), fullPage: true });

  await page.goto(`${base}/dashboard/index.html#/class/${code}/items`);
  await page.waitForSelector('table[data-kind="direction"]');
  const distractor = await page.$eval('table[data-kind="direction"] tbody tr', (r) => r.textContent);
  check("the most-missed direction with its wrong answer", distractor.includes("預付租金 增加") && distractor.includes("貸方 × 2"), distractor);
  await page.screenshot({ path: join(shots, "5-items.png"), fullPage: true });

  await page.goto(`${base}/dashboard/index.html#/class/${code}/assign`);
  await page.waitForSelector("#assign-form");
  await page.select("#assign-kind", "topic");
  await page.select("#assign-target", "S2_Topic_3");
  await page.click("#who-some");
  await page.click("#seat-1");
  await page.click("#assign-submit");
  await page.waitForSelector("#assignments");
  check("the assignment is listed", (await page.$eval("#assignments", (t) => t.textContent)).includes("主題練習：分錄"));
  await page.screenshot({ path: join(shots, "6-assign.png"), fullPage: true });
  const given = await call("GET", "/api/v1/assignments", undefined, students[0]);
  check("seat 1's game receives the topic quiz", given.assignments.length === 1 && given.assignments[0].target === "S2_Topic_3", JSON.stringify(given));
  check("seat 2's game does not", (await call("GET", "/api/v1/assignments", undefined, students[1])).assignments.length === 0);

  // Export: the links the page offers, fetched with the page's own session.
  const links = await page.$$eval("nav.tabs a[download]", (as) => as.map((a) => a.getAttribute("href")));
  const csvs = await page.evaluate(async (hrefs) => Promise.all(hrefs.map(async (h) => {
    const r = await fetch(h);
    return { type: r.headers.get("content-type"), bytes: Array.from(new Uint8Array(await r.arrayBuffer())) };
  })), links);
  const decoded = csvs.map((c) => new TextDecoder("utf-8", { ignoreBOM: true }).decode(new Uint8Array(c.bytes)));
  check("two exports", links.length === 2);
  check("exports start with a byte order mark", csvs.every((c) => c.bytes[0] === 0xef && c.bytes[1] === 0xbb && c.bytes[2] === 0xbf));
  check("the students export has a row each", decoded[0].trim().split("\n").length === 4, decoded[0]);
  check("the answers export has a row each", decoded[1].trim().split("\n").length === 7, decoded[1]);

  // Removing a student: a choice and a confirmation first; their game's token then stops.
  await page.goto(`${base}/dashboard/index.html#/class/${code}/student/2`);
  await page.waitForSelector("#remove-open");
  await page.click("#remove-open");
  await page.click("#remove-delete");
  check("removing waits for the confirmation", await page.$eval("#remove-go", (b) => b.disabled));
  await page.click("#remove-confirm");
  await page.screenshot({ path: join(shots, "7-remove.png"), fullPage: true });
  await page.click("#remove-go");
  await page.waitForFunction(() => document.getElementById("student-count")?.textContent === "2", { timeout: 5000 });
  check("the overview tells what was removed", (await page.$eval("#notice", (n) => n.textContent)).includes("已把 2 號移出班級，刪除 2 筆作答"));
  const me = await fetch(base + "/api/v1/me", { headers: { Authorization: "Bearer " + students[1] } });
  check("the removed student's token stops working", me.status === 401, String(me.status));

  await page.goto(`${base}/dashboard/index.html#/class/${code}/print`);
  await page.waitForSelector("#heat-map");
  await page.emulateMediaType("print");
  await page.screenshot({ path: join(shots, "8-print.png"), fullPage: true });
  await page.emulateMediaType("screen");

  // Signed out, the pages ask for the sign-in again.
  await page.goto(`${base}/dashboard/index.html#/classes`);
  await page.waitForSelector("#sign-out:not([hidden])");
  await page.click("#sign-out");
  await page.waitForSelector("#name");
  check("no script errors on any page", pageErrors.length === 0, pageErrors.join("; "));
} finally {
  await browser.close();
  server.kill("SIGTERM");
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`dashboard: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
