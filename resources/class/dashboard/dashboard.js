// The teacher's dashboard: one page, pages by the address's #fragment, every figure from the
// server's API. Text from students (nicknames, answers) only ever goes in as text nodes.
"use strict";

let csrf = "";
let liveTimer = 0;
let noticeAfterRoute = "";  // what a change tells once the page it leads to is shown
const page = () => document.getElementById("page");

function h(tag, attrs, ...children) {
  const el = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs || {})) {
    if (value === false || value === null || value === undefined) continue;
    if (key === "class") el.className = value;
    else if (key.startsWith("on")) el.addEventListener(key.slice(2), value);
    else el.setAttribute(key, value === true ? "" : value);
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    el.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return el;
}

function show(...nodes) {
  page().replaceChildren(...nodes.flat(Infinity).filter((n) => n !== null && n !== undefined && n !== false));
}

function notice(text, ok) {
  const box = document.getElementById("notice");
  box.textContent = text;
  box.className = ok ? "ok" : "";
  box.hidden = !text;
}

class ApiError extends Error {
  constructor(status, body) {
    super(body && body.message ? body.message : "伺服器沒有回應，請稍後再試");
    this.status = status;
    this.body = body || {};
  }
}

async function api(method, path, body) {
  const options = { method, credentials: "same-origin", headers: {} };
  if (method !== "GET") options.headers["X-CSRF-Token"] = csrf;
  if (body !== undefined) {
    options.headers["Content-Type"] = "application/json";
    options.body = JSON.stringify(body);
  }
  let response;
  try {
    response = await fetch(path, options);
  } catch (e) {
    throw new ApiError(0, { message: "連不上班級伺服器，請確認伺服器還開著" });
  }
  const data = await response.json().catch(() => ({}));
  if (response.status === 401 && !path.endsWith("/sign-in")) {
    csrf = "";
    location.hash = "#/signin";
    throw new ApiError(401, data);
  }
  if (!response.ok) throw new ApiError(response.status, data);
  return data;
}

const percentText = (p) => (p < 0 ? "—" : p + "%");
const heatClass = (p) => (p < 0 ? "heat-none" : "heat-" + Math.min(4, Math.floor(p / 20)));
const kindWords = { stage: "關卡", topic: "主題練習", review: "錯題重練", mock: "模擬考", content: "教材" };
const outcomeWords = { right: "答對", wrong: "答錯", timeout: "時間到" };

function classTabs(code, current) {
  const tab = (key, label, href) =>
    h("a", { href, "aria-current": key === current ? "page" : false }, label);
  return h("nav", { class: "tabs", "aria-label": "班級頁面" },
    tab("overview", "總覽", `#/class/${code}`),
    tab("items", "題目分析", `#/class/${code}/items`),
    tab("assign", "指派作業", `#/class/${code}/assign`),
    tab("print", "列印", `#/class/${code}/print`),
    h("a", { href: `/api/teacher/classes/${code}/export/students.csv`, download: `${code}-students.csv` }, "匯出學生 CSV"),
    h("a", { href: `/api/teacher/classes/${code}/export/answers.csv`, download: `${code}-answers.csv` }, "匯出作答 CSV"));
}

// ---- sign-in and classes -------------------------------------------------------------------

function signInPage() {
  const name = h("input", { id: "name", autocomplete: "username", required: true });
  const password = h("input", { id: "password", type: "password", autocomplete: "current-password", required: true });
  const form = h("form", {
    onsubmit: async (event) => {
      event.preventDefault();
      try {
        const me = await api("POST", "/api/teacher/sign-in", { name: name.value, password: password.value });
        csrf = me.csrf;
        notice("");
        showWho(me.name);
        location.hash = "#/classes";
      } catch (e) {
        notice(e.message);
        password.value = "";
        password.focus();
      }
    },
  },
    h("label", { for: "name" }, "老師帳號"), name,
    h("label", { for: "password" }, "密碼"), password,
    h("p", {}, h("button", { type: "submit", id: "sign-in" }, "登入")));
  show(h("h1", {}, "老師登入"), form);
  name.focus();
}

function showWho(name) {
  document.getElementById("who").textContent = name || "";
  document.getElementById("sign-out").hidden = !name;
}

async function classesPage() {
  const data = await api("GET", "/api/teacher/classes");
  const newName = h("input", { id: "class-name", maxlength: 40, required: true });
  const list = data.classes.length
    ? h("table", {},
        h("thead", {}, h("tr", {}, h("th", {}, "班級"), h("th", {}, "班級代碼"), h("th", { class: "num" }, "學生數"))),
        h("tbody", {}, data.classes.map((c) =>
          h("tr", {}, h("td", {}, h("a", { href: `#/class/${c.code}` }, c.name)), h("td", {}, h("strong", {}, c.code)),
            h("td", { class: "num" }, c.students)))))
    : h("p", {}, "還沒有班級：在下面建立第一個班級。");
  show(h("h1", {}, "我的班級"), list,
    h("h2", {}, "建立班級"),
    h("form", {
      class: "inline",
      onsubmit: async (event) => {
        event.preventDefault();
        try {
          const made = await api("POST", "/api/teacher/classes", { name: newName.value });
          notice(`已建立「${made.name}」，班級代碼 ${made.code}：請學生在遊戲的「設定 → 班級」輸入。`, true);
          classesPage();
        } catch (e) { notice(e.message); }
      },
    }, h("div", {}, h("label", { for: "class-name" }, "班級名稱"), newName), h("button", { type: "submit" }, "建立")),
    h("p", { class: "hint" }, "學生加入時輸入班級代碼、座號與暱稱，不需要真實姓名。"));
}

// ---- class overview (live) -----------------------------------------------------------------

function dayChart(days) {
  const most = Math.max(1, ...days.map((d) => d.answers));
  const bars = days.map((d) => {
    const all = h("div", { class: "all", title: `${d.day} 作答 ${d.answers}，答對 ${d.right}` },
      h("div", { class: "right" }));
    all.style.height = (d.answers / most) * 100 + "%";
    all.firstChild.style.height = d.answers ? (d.right / d.answers) * 100 + "%" : "0";
    all.firstChild.style.position = "absolute";
    all.firstChild.style.bottom = "0";
    all.firstChild.style.left = "0";
    all.firstChild.style.right = "0";
    return h("div", { class: "bar" }, h("span", { class: "count" }, d.answers || ""), all);
  });
  return h("figure", { "aria-label": "每日作答數" },
    h("div", { class: "bars" }, bars),
    h("div", { class: "days" }, days.map((d) => h("span", {}, d.day))),
    h("figcaption", { class: "hint" }, "淺色：作答數，深色：答對數（近 14 天）"));
}

function heatMap(code, data) {
  if (!data.students.length) return h("p", {}, `還沒有學生加入。班級代碼：${code}`);
  const stages = data.stages;
  return h("div", { class: "scroll" }, h("table", { class: "heat", id: "heat-map" },
    h("thead", {}, h("tr", {}, h("th", {}, "座號"), h("th", {}, "暱稱"), h("th", { class: "num" }, "作答"),
      h("th", { class: "num" }, "正確率"), h("th", { class: "num" }, "時間到"), h("th", {}, "最後作答"),
      stages.map((s) => h("th", { class: "stage", scope: "col" }, s.title)))),
    h("tbody", {}, data.students.map((s) =>
      h("tr", {},
        h("td", { class: "num" }, s.seat),
        h("td", {}, h("a", { href: `#/class/${code}/student/${s.seat}` }, s.nickname), s.removed ? h("span", { class: "hint" }, "（已移出）") : null),
        h("td", { class: "num" }, s.answers),
        h("td", { class: "num" }, percentText(s.accuracy)),
        h("td", { class: "num" }, s.timeouts),
        h("td", {}, s.last || "—"),
        stages.map((st) => {
          const cell = s.cells[st.scene];
          const p = cell ? cell.accuracy : -1;
          return h("td", { class: "cell " + heatClass(p), title: cell ? `${cell.right} / ${cell.answers}` : "尚未作答" },
            percentText(p));
        }))))));
}

function helpList(help) {
  const person = (s, text) => h("li", {}, `${s.seat} 號 `, s.nickname, `：${text}`);
  return h("div", { class: "cards" },
    h("section", { class: "card", "aria-labelledby": "help-low" }, h("h2", { id: "help-low" }, "正確率最低"),
      help.lowest.length ? h("ol", {}, help.lowest.map((s) => person(s, percentText(s.accuracy)))) : h("p", {}, "作答還不夠多")),
    h("section", { class: "card", "aria-labelledby": "help-time" }, h("h2", { id: "help-time" }, "時間到最多"),
      help.timeouts.length ? h("ol", {}, help.timeouts.map((s) => person(s, `${s.timeouts} 次`))) : h("p", {}, "沒有人時間到")));
}

async function overviewPage(code) {
  const render = (data, stamp) => {
    show(h("h1", {}, data.class.name, " ", h("span", { class: "hint" }, `班級代碼 ${code}`)),
      classTabs(code, "overview"),
      h("p", { class: "live", id: "live" }, `● 即時更新中　最後更新 ${stamp}`),
      h("div", { class: "cards" },
        h("div", { class: "card" }, "學生", h("div", { class: "big", id: "student-count" }, data.students.length)),
        h("div", { class: "card" }, "作答數", h("div", { class: "big", id: "answer-count" }, data.answers)),
        h("div", { class: "card" }, "全班正確率", h("div", { class: "big", id: "class-accuracy" }, percentText(data.accuracy)))),
      h("h2", {}, "各關熟練度"),
      h("p", { class: "legend hint" }, "格內為該關答對率：",
        ["0–19%", "20–39%", "40–59%", "60–79%", "80–100%"].map((t, i) => h("span", { class: "heat-" + i }, t))),
      heatMap(code, data),
      h("h2", {}, "需要協助的同學"), helpList(data.help),
      h("h2", {}, "每日作答"), dayChart(data.days));
  };
  let version = JSON.stringify((await refresh()).version);
  async function refresh() {
    const data = await api("GET", `/api/teacher/classes/${code}/overview`);
    render(data, new Date().toLocaleTimeString("zh-TW", { hour12: false }));
    return data;
  }
  // Live: the class's newest record is asked for every second; the page is drawn again when it moves.
  liveTimer = setInterval(async () => {
    try {
      const now = JSON.stringify(await api("GET", `/api/teacher/classes/${code}/version`));
      if (now !== version) {
        version = now;
        await refresh();
      }
    } catch (e) {
      const live = document.getElementById("live");
      if (live) live.textContent = "○ 暫時連不上伺服器，稍後自動重試";
    }
  }, 1000);
}

// ---- items ---------------------------------------------------------------------------------

async function itemsPage(code) {
  const data = await api("GET", `/api/teacher/classes/${code}/items`);
  show(h("h1", {}, data.class.name, "：最常答錯"), classTabs(code, "items"),
    h("p", { class: "hint" }, "每一類列出答錯次數最多的題目，以及學生選的錯誤答案與次數（明天要再教的地方）。"),
    data.groups.map((g) => [
      h("h2", {}, g.title),
      g.items.length
        ? h("table", { class: "items", "data-kind": g.kind },
            h("thead", {}, h("tr", {}, h("th", {}, "題目"), h("th", {}, "正確答案"), h("th", { class: "num" }, "作答"),
              h("th", { class: "num" }, "答錯"), h("th", { class: "num" }, "答錯率"), h("th", {}, "選了哪些錯誤答案"))),
            h("tbody", {}, g.items.map((it) => h("tr", {},
              h("td", {}, it.question || it.item),
              h("td", {}, it.expected),
              h("td", { class: "num" }, it.answers),
              h("td", { class: "num" }, it.misses),
              h("td", { class: "num" }, percentText(it.miss_rate)),
              h("td", {}, it.wrong_answers.length
                ? h("ul", {}, it.wrong_answers.map((w) => h("li", {}, w.given || "（未作答）", ` × ${w.count}`)))
                : "", it.timeouts ? h("div", { class: "hint" }, `時間到 ${it.timeouts} 次`) : "")))))
        : h("p", { class: "hint" }, "沒有答錯的紀錄"),
    ]));
}

// ---- one student ---------------------------------------------------------------------------

function accuracyTable(rows, label) {
  return rows.length
    ? h("table", {}, h("thead", {}, h("tr", {}, h("th", {}, label), h("th", { class: "num" }, "作答"), h("th", { class: "num" }, "正確率"))),
        h("tbody", {}, rows.map((r) => h("tr", {}, h("td", {}, r.name || r.title), h("td", { class: "num" }, r.answers),
          h("td", { class: "num " + heatClass(r.accuracy) }, percentText(r.accuracy))))))
    : h("p", { class: "hint" }, "尚無紀錄");
}

async function studentPage(code, seat) {
  const s = await api("GET", `/api/teacher/classes/${code}/students/${seat}`);
  const trend = s.papers.length
    ? h("div", {}, h("div", { class: "trend", "aria-label": "模擬考分數趨勢" }, s.papers.map((p) => {
        const bar = h("div", { class: p.passed ? "" : "fail", title: `${p.time} ${Math.round(p.score)} 分` }, Math.round(p.score));
        bar.style.height = Math.max(8, p.score) + "%";
        return bar;
      })),
      h("table", {}, h("thead", {}, h("tr", {}, h("th", {}, "交卷時間"), h("th", { class: "num" }, "分數"), h("th", {}, "結果"))),
        h("tbody", {}, s.papers.map((p) => h("tr", {}, h("td", {}, p.time), h("td", { class: "num" }, Math.round(p.score)),
          h("td", {}, p.passed ? "及格" : "不及格"))))))
    : h("p", { class: "hint" }, "還沒有考過模擬考");
  show(h("h1", {}, `${s.seat} 號 `, s.nickname), classTabs(code, ""),
    s.removed ? h("p", { class: "removed", id: "removed" }, "這位同學已移出班級：紀錄保留在這裡，座號不會給別人用") : null,
    removeSeat(code, s),
    h("div", { class: "cards" },
      h("div", { class: "card" }, "作答數", h("div", { class: "big" }, s.answers)),
      h("div", { class: "card" }, "正確率", h("div", { class: "big", id: "student-accuracy" }, percentText(s.accuracy))),
      h("div", { class: "card" }, "時間到", h("div", { class: "big" }, s.timeouts)),
      h("div", { class: "card" }, "最後作答", h("div", {}, s.last || "—"))),
    h("h2", {}, "較弱的類別（由弱到強）"), accuracyTable(s.categories, "類別"),
    h("h2", {}, "較弱的主題（由弱到強）"), accuracyTable(s.topics, "主題"),
    h("h2", {}, "各關"), accuracyTable(s.stages, "關卡"),
    h("h2", {}, "模擬考"), trend,
    h("h2", {}, "作答紀錄（最近 200 筆）"),
    h("div", { class: "scroll" }, h("table", { id: "history" },
      h("thead", {}, h("tr", {}, ["時間", "關卡", "題目", "作答", "正確答案", "結果", "秒數"].map((t) => h("th", {}, t)))),
      h("tbody", {}, s.history.map((a) => h("tr", {},
        h("td", {}, a.time), h("td", {}, a.stage_title), h("td", {}, a.question), h("td", {}, a.given || "—"),
        h("td", {}, a.expected), h("td", { class: "outcome-" + a.outcome }, outcomeWords[a.outcome] || a.outcome),
        h("td", { class: "num" }, a.seconds.toFixed(1))))))));
}

// Taking a student out of the class: their device stops working at once; the teacher chooses,
// and confirms, whether their records stay (and the seat with them) or go (and the seat is free).
function removeSeat(code, s) {
  const keep = h("input", { type: "radio", name: "records", id: "remove-keep", value: "keep", checked: !s.removed, disabled: s.removed });
  const drop = h("input", { type: "radio", name: "records", id: "remove-delete", value: "delete", checked: s.removed });
  const confirmBox = h("input", { type: "checkbox", id: "remove-confirm" });
  const go = h("button", { type: "submit", id: "remove-go", class: "danger", disabled: true }, "確定移出");
  const panel = h("form", { id: "remove-panel", class: "remove", hidden: true },
    h("fieldset", {}, h("legend", {}, `把 ${s.seat} 號 ${s.nickname} 移出班級`),
      h("p", {}, "這位同學的遊戲會立刻不能再上傳紀錄，要重新加入才行。作答紀錄要："),
      s.removed ? null : h("div", { class: "choice" }, keep, h("label", { for: "remove-keep" }, "保留（仍列在總覽與匯出中，這個座號保留給他）")),
      h("div", { class: "choice" }, drop, h("label", { for: "remove-delete" }, `刪除（${s.answers} 筆作答一起刪除，無法復原；座號空出來）`)),
      h("div", { class: "choice" }, confirmBox, h("label", { for: "remove-confirm" }, "我確定要移出這位同學")),
      h("p", {}, go, " ", h("button", { type: "button", class: "quiet", id: "remove-cancel", onclick: () => { panel.hidden = true; } }, "取消"))));
  confirmBox.addEventListener("change", () => { go.disabled = !confirmBox.checked; });
  panel.addEventListener("submit", async (event) => {
    event.preventDefault();
    const records = drop.checked ? "delete" : "keep";
    try {
      const done = await api("POST", `/api/teacher/classes/${code}/students/${s.seat}/remove`, { records });
      noticeAfterRoute = records === "keep" ? `已把 ${s.seat} 號移出班級，紀錄保留` : `已把 ${s.seat} 號移出班級，刪除 ${done.answers_deleted} 筆作答`;
      location.hash = `#/class/${code}`;
    } catch (e) {
      notice(e.message);
    }
  });
  const open = h("button", { type: "button", class: "quiet", id: "remove-open", onclick: () => { panel.hidden = false; } },
    s.removed ? "刪除這位同學的紀錄…" : "移出班級…");
  return h("div", { class: "no-print" }, h("p", {}, open), panel);
}

// ---- assign --------------------------------------------------------------------------------

function localInputValue(date) {
  const pad = (n) => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

async function assignPage(code) {
  const [catalogue, overview, assigned, sets] = await Promise.all([
    api("GET", "/api/teacher/catalogue"), api("GET", `/api/teacher/classes/${code}/overview`),
    api("GET", `/api/teacher/classes/${code}/assignments`), api("GET", "/api/teacher/content-sets")]);
  const kind = h("select", { id: "assign-kind" }, Object.entries(kindWords).map(([k, w]) => h("option", { value: k }, w)));
  const target = h("select", { id: "assign-target" });
  const contentSet = h("select", { id: "assign-content" }, sets.content_sets.map((c) => h("option", { value: c.id }, c.name)));
  const contentRow = h("div", { hidden: true }, h("label", { for: "assign-content" }, "教材"), contentSet);
  const fillTargets = () => {
    const wanted = kind.value === "content" ? "stage" : kind.value;
    target.replaceChildren(...catalogue.stages.filter((s) => s.kind === wanted).map((s) => h("option", { value: s.scene }, s.title)));
    contentRow.hidden = kind.value !== "content";
  };
  kind.addEventListener("change", fillTargets);
  fillTargets();
  const due = h("input", { id: "assign-due", type: "datetime-local", required: true });
  const week = new Date(Date.now() + 7 * 86400000);
  week.setHours(23, 59, 0, 0);
  due.value = localInputValue(week);
  const everyone = h("input", { type: "radio", name: "who", id: "who-all", value: "all", checked: true });
  const some = h("input", { type: "radio", name: "who", id: "who-some", value: "some" });
  const seatBoxes = overview.students.map((s) => h("input", { type: "checkbox", value: s.seat, id: "seat-" + s.seat }));
  const form = h("form", {
    id: "assign-form",
    onsubmit: async (event) => {
      event.preventDefault();
      const seats = some.checked ? seatBoxes.filter((b) => b.checked).map((b) => Number(b.value)) : [];
      if (some.checked && !seats.length) return notice("請勾選至少一位同學，或選「全班」");
      const body = { kind: kind.value, target: target.value, seats, due_at: Math.floor(new Date(due.value).getTime() / 1000) };
      if (kind.value === "content") body.content_set = Number(contentSet.value);
      try {
        const made = await api("POST", `/api/teacher/classes/${code}/assignments`, body);
        notice(`已指派「${made.title}」`, true);
        assignPage(code);
      } catch (e) { notice(e.message); }
    },
  },
    h("fieldset", {}, h("legend", {}, "指派什麼"),
      h("label", { for: "assign-kind" }, "種類"), kind,
      h("label", { for: "assign-target" }, "關卡或練習"), target, contentRow),
    h("fieldset", {}, h("legend", {}, "給誰"),
      h("div", { class: "choice" }, everyone, h("label", { for: "who-all" }, " 全班")),
      h("div", { class: "choice" }, some, h("label", { for: "who-some" }, " 指定座號：")),
      h("div", { class: "seats" }, overview.students.map((s, i) =>
        h("span", {}, seatBoxes[i], h("label", { for: "seat-" + s.seat }, ` ${s.seat} 號 `, s.nickname))))),
    h("fieldset", {}, h("legend", {}, "到什麼時候"), h("label", { for: "assign-due" }, "截止時間"), due),
    h("button", { type: "submit", id: "assign-submit" }, "指派"));

  const setName = h("input", { id: "set-name", maxlength: 40, required: true });
  const files = h("input", { id: "set-files", type: "file", multiple: true, accept: ".csv,text/csv", required: true });
  const problems = h("div", { class: "problems", id: "set-problems", role: "status" });
  const upload = h("form", {
    id: "set-form",
    onsubmit: async (event) => {
      event.preventDefault();
      problems.textContent = "";
      const body = { name: setName.value, files: {} };
      for (const f of files.files) body.files["ExcelData/" + f.name] = await f.text();
      try {
        await api("POST", "/api/teacher/content-sets", body);
        notice(`教材「${setName.value}」通過檢查，已上傳：可以在上面的「教材」種類指派。`, true);
        assignPage(code);
      } catch (e) {
        notice(e.message);
        problems.textContent = (e.body.problems || []).join("\n");
      }
    },
  },
    h("label", { for: "set-name" }, "教材名稱"), setName,
    h("label", { for: "set-files" }, "CSV 檔（與遊戲 ExcelData 裡同名的資料表，例如 QuestionBank.csv）"), files,
    h("p", {}, h("button", { type: "submit" }, "檢查並上傳")), problems);

  show(h("h1", {}, overview.class.name, "：指派作業"), classTabs(code, "assign"), form,
    h("h2", {}, "已指派"),
    assigned.assignments.length
      ? h("table", { id: "assignments" }, h("thead", {}, h("tr", {}, ["作業", "種類", "給誰", "截止", "完成人數"].map((t) => h("th", {}, t)))),
          h("tbody", {}, assigned.assignments.map((a) => h("tr", {}, h("td", {}, a.title + (a.content_name ? `（${a.content_name}）` : "")),
            h("td", {}, kindWords[a.kind]), h("td", {}, a.seats.length ? a.seats.join("、") + " 號" : "全班"),
            h("td", {}, a.due), h("td", { class: "num" }, a.done)))))
      : h("p", { class: "hint" }, "還沒有作業"),
    h("h2", {}, "上傳教材"),
    h("p", { class: "hint" }, "教材用遊戲的檢查程式檢查，有問題會列出檔案與行號，通過才會儲存並可指派給班級。"),
    upload);
}

// ---- print ---------------------------------------------------------------------------------

async function printPage(code) {
  const data = await api("GET", `/api/teacher/classes/${code}/overview`);
  show(h("h1", {}, data.class.name, " 成績表"), classTabs(code, "print"),
    h("p", { class: "no-print" }, h("button", { type: "button", onclick: () => window.print() }, "列印")),
    h("p", {}, `列印時間 ${new Date().toLocaleString("zh-TW", { hour12: false })}　全班正確率 ${percentText(data.accuracy)}　作答 ${data.answers} 題`),
    heatMap(code, data));
}

// ---- routing -------------------------------------------------------------------------------

async function route() {
  clearInterval(liveTimer);
  notice(noticeAfterRoute, true);
  noticeAfterRoute = "";
  const parts = location.hash.replace(/^#\/?/, "").split("/");
  try {
    if (!csrf) {
      try {
        const me = await api("GET", "/api/teacher/me");
        csrf = me.csrf;
        showWho(me.name);
      } catch (e) {
        showWho("");
        if (e.status === 401) return signInPage();
        throw e;
      }
    }
    if (parts[0] === "class" && /^[A-Z0-9]{6}$/.test(parts[1] || "")) {
      const code = parts[1];
      if (parts[2] === "items") return await itemsPage(code);
      if (parts[2] === "student" && parts[3]) return await studentPage(code, Number(parts[3]));
      if (parts[2] === "assign") return await assignPage(code);
      if (parts[2] === "print") return await printPage(code);
      return await overviewPage(code);
    }
    if (parts[0] === "signin") return signInPage();
    return await classesPage();
  } catch (e) {
    if (e.status !== 401) show(h("p", {}, e.message));
  }
}

document.getElementById("sign-out").addEventListener("click", async () => {
  try { await api("POST", "/api/teacher/sign-out", {}); } catch (e) { /* signed out either way */ }
  csrf = "";
  showWho("");
  location.hash = "#/signin";
});
window.addEventListener("hashchange", route);
route();
