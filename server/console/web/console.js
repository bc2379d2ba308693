// The operator's console page: a sign-in, then one view per section, each drawn from the JSON
// endpoints under /console/api/ (docs/server.md). The session lives in an HttpOnly cookie the
// page never sees; the CSRF token lives in this script's memory only, and goes with every change.
// Everything the server sends is put on the page as text (never as markup).
"use strict";

(() => {
  const API = "api/";
  let csrf = "";
  let timer = 0;  // the view's refresh, cancelled when the view changes

  const $ = (id) => document.getElementById(id);
  const view = $("view");

  // An element with attributes (a function for "on..." ones) and children (texts or elements).
  function h(tag, attrs, ...children) {
    const svg = ["svg", "rect", "polyline", "line", "text", "title", "desc", "g"].includes(tag);
    const el = svg ? document.createElementNS("http://www.w3.org/2000/svg", tag)
                   : document.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) {
      if (value === false || value === null || value === undefined) continue;
      if (name.startsWith("on")) el.addEventListener(name.slice(2), value);
      else el.setAttribute(name, value === true ? "" : String(value));
    }
    for (const child of children.flat()) {
      if (child === null || child === undefined || child === false) continue;
      el.append(child instanceof Node ? child : document.createTextNode(String(child)));
    }
    return el;
  }

  const numberFormat = new Intl.NumberFormat("en", { maximumFractionDigits: 4 });
  const num = (n) => (n === null || n === undefined ? "–" : numberFormat.format(n));
  const compactFormat = new Intl.NumberFormat("en", { notation: "compact", maximumFractionDigits: 4 });
  const short = (n) => compactFormat.format(n);
  const when = (unix) => (unix ? new Date(unix * 1000).toISOString().replace("T", " ").slice(0, 19) + " UTC" : "never");
  function duration(seconds) {
    const d = Math.floor(seconds / 86400), hr = Math.floor((seconds % 86400) / 3600);
    const m = Math.floor((seconds % 3600) / 60);
    return d > 0 ? `${d} d ${hr} h` : hr > 0 ? `${hr} h ${m} min` : `${m} min ${Math.floor(seconds % 60)} s`;
  }

  function say(text) {
    $("status").textContent = "";
    setTimeout(() => { $("status").textContent = text; }, 50);
  }

  class SignedOut extends Error {}

  async function api(method, path, body) {
    const init = { method, credentials: "same-origin", headers: {} };
    if (method !== "GET") init.headers["X-CSRF-Token"] = csrf;
    if (body !== undefined) {
      init.headers["Content-Type"] = "application/json";
      init.body = JSON.stringify(body);
    }
    const response = await fetch(API + path, init);
    if (response.status === 401) throw new SignedOut();
    const data = await response.json().catch(() => ({ error: `answer ${response.status}` }));
    return { status: response.status, data };
  }

  // ---- sign-in and sign-out

  function showSignIn(message) {
    csrf = "";
    clearTimeout(timer);
    $("nav").hidden = true;
    $("sign-out").hidden = true;
    view.hidden = true;
    view.replaceChildren();
    $("sign-in").hidden = false;
    $("sign-in-error").textContent = message || "";
    $("token").focus();
  }

  $("sign-in-form").addEventListener("submit", async (event) => {
    event.preventDefault();
    const token = $("token").value;
    $("sign-in-error").textContent = "";
    const response = await fetch(API + "session", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({ token }),
    });
    $("token").value = "";
    if (response.ok) {
      csrf = (await response.json()).csrf;
      start();
    } else if (response.status === 429) {
      const wait = response.headers.get("Retry-After") || "a few";
      $("sign-in-error").textContent = `Too many wrong tokens from here: try again in ${wait} seconds.`;
    } else {
      $("sign-in-error").textContent = "That is not the admin token.";
    }
  });

  $("sign-out").addEventListener("click", async () => {
    try { await api("DELETE", "session"); } catch (e) { /* signed out already */ }
    showSignIn("Signed out.");
  });

  function start() {
    $("sign-in").hidden = true;
    $("nav").hidden = false;
    $("sign-out").hidden = false;
    view.hidden = false;
    if (!location.hash) location.hash = "#overview"; else route();
  }

  // ---- confirmation and results

  function confirmAction(text, verb) {
    const dialog = $("confirm");
    $("confirm-text").textContent = text;
    $("confirm-ok").textContent = verb || "Do it";
    return new Promise((resolve) => {
      dialog.addEventListener("close", () => resolve(dialog.returnValue === "ok"), { once: true });
      dialog.returnValue = "cancel";
      dialog.showModal();
    });
  }

  // The answer of a change, as the server put it: its message and what changed.
  function resultBox(data) {
    const box = h("div", { class: `result ${data.outcome || "error"}`, role: "status" },
      h("p", {}, h("strong", {}, data.ok ? "Done: " : "Not done: "), data.message || data.error || ""));
    if (data.changes && data.changes.length) {
      box.append(h("ul", {}, data.changes.map((c) =>
        h("li", {}, `${c.field}: ${c.before === "" ? "(none)" : c.before} → ${c.after === "" ? "(none)" : c.after}`))));
    } else if (data.ok) {
      box.append(h("p", { class: "muted" }, "Nothing was different afterwards."));
    }
    return box;
  }

  // ---- charts (SVG, each with its numbers in a table for screen readers and keyboards)

  let chartCount = 0;
  function chart({ title, summary, labels, values, kind, unit }) {
    const id = `chart-${++chartCount}`;
    const W = 480, H = 200, left = 48, bottom = 28, top = 8, right = 8;
    const finite = values.filter((v) => v !== null && Number.isFinite(v));
    const max = Math.max(...finite, 0) || 1;
    const x = (i) => left + (i * (W - left - right)) / Math.max(values.length, 1);
    const y = (v) => top + (H - top - bottom) * (1 - v / max);
    const svg = h("svg", { viewBox: `0 0 ${W} ${H}`, role: "img", "aria-labelledby": `${id}-t ${id}-d` },
      h("title", { id: `${id}-t` }, title), h("desc", { id: `${id}-d` }, summary),
      h("line", { class: "axis", x1: left, y1: H - bottom, x2: W - right, y2: H - bottom }),
      h("line", { class: "axis", x1: left, y1: top, x2: left, y2: H - bottom }),
      h("text", { x: left - 4, y: top + 10, "text-anchor": "end" }, num(max)),
      h("text", { x: left - 4, y: H - bottom, "text-anchor": "end" }, "0"));
    if (kind === "line") {
      let points = [];
      const flush = () => {
        if (points.length > 1) svg.append(h("polyline", { class: "line", points: points.join(" ") }));
        if (points.length === 1) {
          const [px, py] = points[0].split(",");
          svg.append(h("rect", { class: "bar", x: px - 1, y: py - 1, width: 3, height: 3 }));
        }
        points = [];
      };
      values.forEach((v, i) => {
        if (v === null || !Number.isFinite(v)) flush();
        else points.push(`${x(i).toFixed(1)},${y(v).toFixed(1)}`);
      });
      flush();
      svg.append(h("text", { x: left, y: H - 8 }, labels[0] || ""),
        h("text", { x: W - right, y: H - 8, "text-anchor": "end" }, labels[labels.length - 1] || ""));
    } else {
      const width = (W - left - right) / Math.max(values.length, 1);
      values.forEach((v, i) => {
        const height = (H - top - bottom) * ((v || 0) / max);
        svg.append(h("rect", { class: "bar", x: (x(i) + width * 0.1).toFixed(1), y: (H - bottom - height).toFixed(1),
          width: (width * 0.8).toFixed(1), height: height.toFixed(1) }, h("title", {}, `${labels[i]}: ${num(v)}`)));
      });
      const step = Math.ceil(values.length / 6);
      labels.forEach((label, i) => {
        if (i % step === 0) svg.append(h("text", { x: (x(i) + width / 2).toFixed(1), y: H - 10, "text-anchor": "middle" }, label));
      });
    }
    const rows = labels.map((label, i) => h("tr", {}, h("th", { scope: "row" }, label), h("td", { class: "num" }, num(values[i]))));
    return h("figure", { class: "chart", "data-chart": title },
      h("figcaption", {}, title), svg, h("p", { class: "summary" }, summary),
      h("details", {}, h("summary", {}, "The numbers"),
        h("div", { class: "table-wrap" }, h("table", {},
          h("thead", {}, h("tr", {}, h("th", { scope: "col" }, "of"), h("th", { scope: "col", class: "num" }, unit || "value"))),
          h("tbody", {}, rows)))));
  }

  const bucketLabel = (b) => b.to === null ? `≥ ${short(b.from)}` :
    (b.to - b.from === 1 && Number.isInteger(b.from)) ? short(b.from) : `${short(b.from)}–${short(b.to)}`;

  function distributionChart(title, d, unit) {
    return chart({
      title, unit: "players", labels: d.buckets.map(bucketLabel), values: d.buckets.map((b) => b.count),
      summary: d.count ? `${num(d.count)} players; total ${num(d.total)} ${unit}, median ${num(d.median)}, ` +
        `90 % hold at most ${num(d.p90)}, the most ${num(d.max)}.` : "No player has reported it yet.",
    });
  }

  // ---- helpers for views

  function page(title, ...content) {
    const heading = h("h1", { tabindex: "-1" }, title);
    view.replaceChildren(heading, ...content.filter((c) => c !== null && c !== undefined));
    document.title = `${title} – homerig console`;
    return heading;
  }

  function table(caption, head, rows) {
    return h("div", { class: "table-wrap" }, h("table", {},
      caption ? h("caption", {}, caption) : null,
      h("thead", {}, h("tr", {}, head.map((c) => h("th", { scope: "col", class: c.num ? "num" : null }, c.label || c)))),
      h("tbody", {}, rows.length ? rows : h("tr", {}, h("td", { colspan: head.length, class: "muted" }, "None.")))));
  }

  const card = (title, value, cls) => h("div", { class: "card" }, h("h2", {}, title), h("p", { class: cls || null }, value));
  const playerLink = (code, name) => h("a", { href: `#player/${code}` }, name ? `${name} (${code})` : String(code));

  function field(label, input) { return h("label", {}, label, input); }

  // ---- the views

  async function overview() {
    const { data } = await api("GET", "overview");
    const s = data.series;
    const times = s.requests_per_second.map((_, i) => new Date((s.start + i * s.slot_seconds) * 1000).toISOString().slice(11, 16));
    const p = data.players;
    const total = s.requests_per_second.reduce((a, b) => a + b * s.slot_seconds, 0);
    page("Overview",
      h("div", { class: "cards" },
        card("Version", data.version),
        card("Build", data.build, "small"),
        card("Database", data.database),
        card("Up for", duration(data.uptime_seconds)),
        card("Storage", data.storage.ok ? "healthy" : `failing: ${data.storage.reason}`, data.storage.ok ? "ok" : "bad"),
        card("Ready for players", data.ready.ok ? "yes" : `no: ${data.ready.reason}`, data.ready.ok ? "ok" : "bad"),
        card("Players", p ? num(p.total) : "counting…"),
        card("Active in the last day", p ? num(p.active_day) : "counting…"),
        card("New in the last day", p ? num(p.new_day) : "counting…"),
        card("Open connections", num(data.connections_open))),
      h("h2", {}, "The last hour"),
      h("div", { class: "charts" },
        chart({ title: "Requests a second", kind: "line", labels: times, values: s.requests_per_second, unit: "requests/s",
          summary: `${num(total)} requests in the last hour, by ten seconds.` }),
        chart({ title: "Share answered with a server error", kind: "line", labels: times,
          values: s.error_share.map((v) => (v === null ? null : v * 100)), unit: "%",
          summary: "Per cent of the requests of each ten seconds answered 500 or above." }),
        chart({ title: "p99 latency (ms)", kind: "line", labels: times, values: s.p99_ms, unit: "ms",
          summary: "99 % of each ten seconds' requests were answered within this time." })));
    timer = setTimeout(refresh, 10000);
  }

  async function players(params) {
    const q = params.get("q") || "";
    const offset = Number(params.get("offset") || 0);
    const limit = 20;
    const input = h("input", { id: "q", name: "q", type: "search", value: q, autocomplete: "off" });
    const form = h("form", { class: "inline", role: "search", onsubmit: (e) => {
      e.preventDefault();
      location.hash = `#players?q=${encodeURIComponent(input.value)}`;
    } }, field("Code or the start of a name", input), h("button", { type: "submit" }, "Find"));
    const { data } = await api("GET", `players?q=${encodeURIComponent(q)}&offset=${offset}&limit=${limit}`);
    const rows = data.map((p) => h("tr", {}, h("td", { class: "num" }, String(p.code)), h("td", {}, playerLink(p.code, p.name || "(no name)"))));
    const to = (o) => `#players?q=${encodeURIComponent(q)}&offset=${o}`;
    page("Players", form,
      table(q ? `Players found by “${q}”` : "Players by name", [{ label: "Code", num: true }, "Name"], rows),
      h("div", { class: "pager" },
        offset > 0 ? h("a", { class: "button", href: to(Math.max(0, offset - limit)) }, "Previous page") : null,
        data.length >= limit ? h("a", { class: "button", href: to(offset + limit) }, "Next page") : null));
  }

  async function player(code) {
    const { status, data } = await api("GET", `players/${code}`);
    if (status === 404) { page("No such player", h("p", {}, `Nobody holds the code ${code}.`)); return; }
    drawPlayer(data, null);
  }

  function drawPlayer(p, result) {
    const act = async (path, body, question, method) => {
      if (!(await confirmAction(question, "Yes, do it"))) return;
      const { data } = await api(method || "POST", `players/${p.code}/${path}`, body);
      say(data.message || data.error || "");
      drawPlayer(data.player || p, data);
    };
    const valueForm = (verb, label, input, question) => h("form", { onsubmit: (e) => {
      e.preventDefault();
      act(verb, { value: input.value }, question(input.value));
    } }, h("p", {}, label), h("div", { class: "row" }, input, h("button", { type: "submit" }, "Set")));
    const select = (id, options, value) => h("select", { id, "aria-label": id },
      options.map(([v, text]) => h("option", { value: v, selected: String(v) === String(value) }, text)));

    const ban = select("ban state", [[0, "0 – none"], [1, "1 – back to start"], [2, "2 – banned"], [3, "3 – banned for good"]], p.ban);
    const sanction = select("sanction", [[0, "0 – none"], [1, "1 – bitcoin to 0"], [2, "2 – dollars to 0"], [3, "3 – mining stopped"], [4, "4 – wealth wiped"]], p.sanction);
    const ads = select("ads", [[0, "0 – ads on"], [1, "1 – ads off"]], p.ads_off ? 1 : 0);
    const word = h("input", { id: "reentry-word", type: "text", autocomplete: "off", "aria-label": "re-entry word", required: true });
    const friendCode = h("input", { id: "friend-code", type: "text", inputmode: "numeric", autocomplete: "off", "aria-label": "friend's code", required: true });
    const name = p.name || "(no name)";

    const mirrorRows = Object.entries(p.mirror).map(([k, v]) => h("tr", {}, h("th", { scope: "row" }, k), h("td", {}, v)));
    const friends = p.friends.map((f) => h("tr", {}, h("td", {}, playerLink(f.code, f.name)),
      h("td", {}, h("button", { type: "button", class: "quiet", onclick: () =>
        act(`friends/${f.code}`, undefined, `End the friendship of ${name} and ${f.name || f.code}?`, "DELETE") }, "Remove"))));
    const requestRows = (list, direction) => list.map((r) => h("tr", {}, h("td", {}, direction), h("td", {}, playerLink(r.code, r.name)), h("td", {}, when(r.at))));
    const t = p.transfers_waiting;

    page(`${name} (${p.code})`,
      result ? resultBox(result) : null,
      h("div", { class: "cards" },
        card("Ban state", String(p.ban)), card("Sanction", String(p.sanction)),
        card("Ads", p.ads_off ? "off" : "on"), card("Re-entry word", p.reentry_set ? "set" : "not set"),
        card("Leaderboard", p.leaderboard.place ? `place ${num(p.leaderboard.place)}` : "no place"),
        card("Lifetime bitcoin", num(p.leaderboard.value)),
        card("Company", p.company ? `${p.company.name}: ${num(p.company.capital)} $` : "none"),
        card("Joined", when(p.created), "small"), card("Last seen", when(p.seen), "small")),
      h("h2", {}, "Act on this player"),
      h("div", { class: "actions" },
        valueForm("ban", "Ban state", ban, (v) => `Set the ban state of ${name} to ${v}?`),
        valueForm("sanction", "Sanction", sanction, (v) => `Set the sanction of ${name} to ${v}?`),
        valueForm("ads-off", "Ads", ads, (v) => `${v === "1" ? "Switch ads off" : "Switch ads on"} for ${name}?`),
        valueForm("reentry", "Re-entry word", word, () => `Give ${name} a new re-entry word?`),
        h("form", { onsubmit: (e) => { e.preventDefault(); act("friends", { friend: friendCode.value }, `Make ${name} and ${friendCode.value} friends?`); } },
          h("p", {}, "Add a friend"), h("div", { class: "row" }, friendCode, h("button", { type: "submit" }, "Add")))),
      h("h2", {}, "Friends"),
      table(null, ["Friend", "Action"], friends),
      h("h2", {}, "Friend requests"),
      table(null, ["Direction", "Player", "Sent"], [...requestRows(p.friend_requests.received, "to this player"), ...requestRows(p.friend_requests.sent, "from this player")]),
      h("h2", {}, "Transfers waiting"),
      h("p", {}, `${num(t.count)}${t.more ? "+" : ""} transfers, ${num(t.dollars)} $ in all.`),
      table(null, [{ label: "Number", num: true }, "From", { label: "Dollars", num: true }, "Sent"],
        t.list.map((x) => h("tr", {}, h("td", { class: "num" }, String(x.number)), h("td", {}, playerLink(x.from, x.from_name)),
          h("td", { class: "num" }, num(x.dollars)), h("td", {}, when(x.at))))),
      h("h2", {}, "Mirrored values"),
      table(null, ["Key", "Value"], mirrorRows),
      h("p", {}, h("a", { href: `#leaderboard?around=${p.code}` }, "Neighbours on the leaderboard")));
  }

  async function leaderboard(params) {
    const around = params.get("around") || "";
    const input = h("input", { id: "around", type: "text", inputmode: "numeric", value: around, autocomplete: "off" });
    const form = h("form", { class: "inline", onsubmit: (e) => {
      e.preventDefault();
      location.hash = input.value ? `#leaderboard?around=${encodeURIComponent(input.value)}` : "#leaderboard";
    } }, field("Neighbours of the player with code", input), h("button", { type: "submit" }, "Show"));
    const { status, data } = await api("GET", around ? `leaderboard?around=${encodeURIComponent(around)}` : "leaderboard");
    if (status !== 200) { page("Leaderboard", form, h("p", { class: "error" }, data.error)); return; }
    const rows = data.rows.map((r) => h("tr", { class: r.place === data.place ? "current" : null },
      h("td", { class: "num" }, num(r.place)), h("td", {}, playerLink(r.code, r.name)), h("td", { class: "num" }, num(r.value))));
    page("Leaderboard", form,
      table(around ? `Places around ${data.place}` : "The first 100 places", [{ label: "Place", num: true }, "Player", { label: "Lifetime ₿", num: true }], rows));
  }

  async function settings(result) {
    const { data } = await api("GET", "settings");
    const forms = data.map((s) => {
      const inputs = s.arguments.map((a) => h("input", {
        id: `setting-${a.key}`, name: a.key, value: a.value, type: a.whole ? "number" : "text",
        min: a.whole ? a.min : null, max: a.whole && a.max < 2147483647 ? a.max : null, step: a.whole ? 1 : null, autocomplete: "off" }));
      // The verb's own checks decide (and say why); the browser's would only echo some of them.
      return h("form", { novalidate: true, onsubmit: async (e) => {
        e.preventDefault();
        const values = inputs.map((i) => i.value);
        if (!(await confirmAction(`Set ${s.verb} to ${values.join(" ") || "(empty)"}?`, "Yes, set it"))) return;
        const answer = await api("PUT", `settings/${s.verb}`, { values });
        say(answer.data.message || answer.data.error || "");
        settings(answer.data);
      } },
      h("h2", {}, s.verb),
      h("p", {}, s.description),
      h("div", { class: "row" },
        s.arguments.map((a, i) => field(`${a.argument} (${a.key}; default ${a.default === "" ? "empty" : a.default}; ${a.form})`, inputs[i])),
        h("button", { type: "submit" }, "Save")));
    });
    page("Game settings", result ? resultBox(result) : null,
      h("p", {}, "Each setting is checked as its admin verb checks it, and every change goes to the audit."),
      ...forms);
  }

  async function economy() {
    const { data } = await api("GET", "economy");
    if (!data.figures) {
      page("Economy", h("p", { role: "status" }, data.error ? `The figures failed: ${data.error}` : "Counting every player; this page fills in when that is done."));
      timer = setTimeout(refresh, 1500);
      return;
    }
    const f = data.figures;
    const hours = f.transfers.map((t) => new Date(t.hour * 1000).toISOString().slice(11, 16));
    page("Economy",
      h("p", {}, `Figures of ${when(f.computed_at)} (read in ${num(f.seconds)} s; read again every few minutes while this page is open).`),
      h("div", { class: "cards" }, card("Players", num(f.players)), card("With a name", num(f.named)),
        card("Active in the last day", num(f.active_day)), card("New in the last day", num(f.new_day))),
      h("div", { class: "charts" },
        chart({ title: "Players by highest PC tier", unit: "players", labels: f.tiers.map((t) => (t.tier ? `${t.tier}` : "none")),
          values: f.tiers.map((t) => t.players), summary: `${num(f.players)} players by the highest tier they own.` }),
        distributionChart("Dollars held", f.dollars, "$"),
        distributionChart("Bitcoin held", f.bitcoin, "₿"),
        distributionChart("Daily-reward streaks (days)", f.streaks, "days"),
        distributionChart("Companies by capital", f.companies, "$"),
        chart({ title: "Transfers an hour", unit: "transfers", labels: hours, values: f.transfers.map((t) => t.count),
          summary: `${num(f.transfers.reduce((a, t) => a + t.count, 0))} transfers in the last 48 hours.` }),
        chart({ title: "Dollars transferred an hour", unit: "$", labels: hours, values: f.transfers.map((t) => t.dollars),
          summary: `${num(f.transfers.reduce((a, t) => a + t.dollars, 0))} $ in the last 48 hours.` })));
    if (data.computing) timer = setTimeout(refresh, 5000);
  }

  async function audit(params) {
    const before = Number(params.get("before") || 0);
    const { data } = await api("GET", `audit?limit=50${before ? `&before=${before}` : ""}`);
    const rows = data.map((e) => h("tr", { class: e.outcome },
      h("td", {}, when(e.at)), h("td", {}, e.source), h("td", {}, e.origin),
      h("td", {}, e.verb), h("td", {}, e.arguments),
      h("td", {}, e.player ? playerLink(e.player, "") : ""),
      h("td", { class: e.outcome === "ok" ? "ok" : "bad" }, e.outcome), h("td", {}, e.detail)));
    page("Audit",
      h("p", {}, "Every admin action, from this console, POST /admin or the command line, newest first."),
      table(null, ["When", "By", "From", "Action", "Arguments", "Player", "Outcome", "Detail"], rows),
      h("div", { class: "pager" },
        before ? h("a", { class: "button", href: "#audit" }, "Newest") : null,
        data.length === 50 ? h("a", { class: "button", href: `#audit?before=${data[data.length - 1].id}` }, "Older") : null));
  }

  // ---- routing

  const routes = { overview, players, leaderboard, settings: () => settings(null), economy, audit };
  let current = "";

  async function route(focus) {
    clearTimeout(timer);
    const hash = location.hash.slice(1) || "overview";
    const [path, query] = hash.split("?");
    const params = new URLSearchParams(query || "");
    const [section, arg] = path.split("/");
    for (const link of document.querySelectorAll("nav a")) {
      if (link.getAttribute("href") === `#${section === "player" ? "players" : section}`) link.setAttribute("aria-current", "page");
      else link.removeAttribute("aria-current");
    }
    try {
      if (section === "player" && /^[0-9]+$/.test(arg || "")) await player(arg);
      else await (routes[section] || overview)(params);
      if (focus !== false && hash !== current) view.querySelector("h1")?.focus();
      current = hash;
    } catch (e) {
      if (e instanceof SignedOut) showSignIn("Your session has ended: sign in again.");
      else page("Something failed", h("p", { class: "error" }, String(e.message || e)));
    }
  }
  const refresh = () => route(false);

  window.addEventListener("hashchange", () => { if (csrf) route(); });

  // A page opened again with its session cookie still good picks up the session's CSRF token.
  (async () => {
    try {
      const response = await fetch(API + "session", { credentials: "same-origin" });
      const session = response.ok ? await response.json() : {};
      if (session.signed_in) {
        csrf = session.csrf;
        start();
        return;
      }
    } catch (e) { /* no server: the sign-in says so when tried */ }
    showSignIn("");
  })();
})();
