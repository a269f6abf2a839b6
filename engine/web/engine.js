// The browser side of the engine's web backend: canvases and text over Canvas 2D, the page's
// events, Web Audio, fetch and the persistent store. The C++ side (engine/web/*.cpp) calls
// these through EM_JS; nothing here knows the game.
var NF = {
  // Canvases by handle; handle 0 is never used.
  canvases: [null],
  freeCanvases: [],
  // The next canvas made becomes the page's own (the frame the backend draws into).
  claimScreen: false,
  screen: null,
  measure: null,
  widths: new Map(),

  newCanvas: function (w, h) {
    var canvas;
    if (NF.claimScreen && NF.screen) {
      canvas = NF.screen;
      NF.claimScreen = false;
    } else if (typeof OffscreenCanvas !== 'undefined') {
      canvas = new OffscreenCanvas(w, h);
    } else {
      canvas = document.createElement('canvas');
    }
    canvas.width = w;
    canvas.height = h;
    var ctx = canvas.getContext('2d');
    ctx.lineJoin = 'round';
    var id = NF.freeCanvases.length ? NF.freeCanvases.pop() : NF.canvases.length;
    NF.canvases[id] = { canvas: canvas, ctx: ctx };
    return id;
  },
  freeCanvas: function (id) {
    if (!NF.canvases[id]) return;
    var c = NF.canvases[id];
    // A picture's memory goes at once, not when the collector gets to it.
    if (c.canvas !== NF.screen) {
      c.canvas.width = 0;
      c.canvas.height = 0;
    }
    NF.canvases[id] = null;
    NF.freeCanvases.push(id);
  },
  css: function (r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
  },
  roundRect: function (ctx, x, y, w, h, r) {
    r = Math.max(0, Math.min(r, Math.min(w, h) / 2));
    ctx.beginPath();
    if (r <= 0) {
      ctx.rect(x, y, w, h);
      return;
    }
    var q = Math.PI / 2;
    ctx.arc(x + w - r, y + r, r, -q, 0);
    ctx.arc(x + w - r, y + h - r, r, 0, q);
    ctx.arc(x + r, y + h - r, r, q, Math.PI);
    ctx.arc(x + r, y + r, r, Math.PI, 3 * q);
    ctx.closePath();
  },

  // The browser's name and major version, e.g. "Web Chrome 120".
  browserName: function () {
    var ua = navigator.userAgent || 'browser';
    var m = /(Chrome|Firefox|Version)\/(\d+)/.exec(ua);
    return 'Web ' + (m ? (m[1] === 'Version' ? 'Safari' : m[1]) + ' ' + m[2] : 'browser');
  },

  // Text ------------------------------------------------------------------------------------
  layouts: [null],
  freeLayouts: [],
  fontList: '"DejaVu Sans", "WenQuanYi Micro Hei", "Noto Sans", "Noto Sans CJK SC", sans-serif',
  newLayout: function () {
    var id = NF.freeLayouts.length ? NF.freeLayouts.pop() : NF.layouts.length;
    NF.layouts[id] = { lines: [], w: 0, h: 0 };
    return id;
  },
  freeLayout: function (id) {
    NF.layouts[id] = null;
    NF.freeLayouts.push(id);
  },
  font: function (size, bold, italic) {
    return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + size + 'px ' + NF.fontList;
  },
  width: function (font, text) {
    var key = font + '\u0001' + text;
    var w = NF.widths.get(key);
    if (w !== undefined) return w;
    if (!NF.measure) {
      var c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(4, 4) : document.createElement('canvas');
      NF.measure = c.getContext('2d');
    }
    if (NF.widths.size > 20000) NF.widths.clear();
    NF.measure.font = font;
    w = NF.measure.measureText(text).width;
    NF.widths.set(key, w);
    return w;
  },
  // Markup: <b>, <i>, <span foreground="#rrggbb" size="N"> (N in 1024ths of a point at 96 dpi)
  // and the XML entities. Answers the runs, or null when the markup does not parse.
  parseMarkup: function (text, size, bold) {
    var runs = [];
    var stack = [{ bold: bold, italic: false, color: null, size: size }];
    var i = 0;
    var buf = '';
    function top() { return stack[stack.length - 1]; }
    function flush() {
      if (buf) {
        var s = top();
        runs.push({ t: buf, bold: s.bold, italic: s.italic, color: s.color, size: s.size });
      }
      buf = '';
    }
    var entities = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
    while (i < text.length) {
      var c = text[i];
      if (c === '<') {
        var close = text.indexOf('>', i);
        if (close < 0) return null;
        var tag = text.substring(i + 1, close).trim();
        flush();
        if (tag[0] === '/') {
          var name = tag.substring(1).trim();
          if (stack.length < 2 || stack[stack.length - 1].tag !== name) return null;
          stack.pop();
        } else {
          var m = /^(\w+)((?:\s+\w+\s*=\s*"[^"]*")*)\s*$/.exec(tag);
          if (!m) return null;
          var s = Object.assign({}, top());
          s.tag = m[1];
          if (m[1] === 'b') s.bold = true;
          else if (m[1] === 'i') s.italic = true;
          else if (m[1] !== 'span') return null;
          var attrs = /(\w+)\s*=\s*"([^"]*)"/g;
          var a;
          while ((a = attrs.exec(m[2]))) {
            if (a[1] === 'foreground') s.color = a[2];
            else if (a[1] === 'size') s.size = parseInt(a[2], 10) * 96 / 72 / 1024;
            else if (a[1] === 'weight') s.bold = a[2] === 'bold';
          }
          stack.push(s);
        }
        i = close + 1;
      } else if (c === '&') {
        var semi = text.indexOf(';', i);
        if (semi < 0) return null;
        var ent = text.substring(i + 1, semi);
        if (ent[0] === '#') {
          var code = ent[1] === 'x' ? parseInt(ent.substring(2), 16) : parseInt(ent.substring(1), 10);
          if (!(code > 0)) return null;
          buf += String.fromCodePoint(code);
        } else if (entities[ent] !== undefined) {
          buf += entities[ent];
        } else {
          return null;
        }
        i = semi + 1;
      } else {
        buf += c;
        i++;
      }
    }
    flush();
    if (stack.length !== 1) return null;
    return runs;
  },
  isRtlChar: function (code) {
    return (code >= 0x590 && code <= 0x8ff) || (code >= 0xfb1d && code <= 0xfdff) || (code >= 0xfe70 && code <= 0xfeff);
  },
  isStrongLtr: function (code) {
    return (code >= 0x41 && code <= 0x5a) || (code >= 0x61 && code <= 0x7a) || (code >= 0xc0 && code < 0x590) ||
      (code >= 0x900 && code < 0xfb1d) || code >= 0x10000;
  },
  // Where a line may break before the character at i: after a space, or around a character of
  // the scripts written without spaces (Chinese, Japanese, Korean).
  isIdeo: function (code) {
    return (code >= 0x2e80 && code <= 0x9fff) || (code >= 0xac00 && code <= 0xd7af) ||
      (code >= 0xf900 && code <= 0xfaff) || (code >= 0xff00 && code <= 0xffef);
  },
  // Lays out the text and answers flags (1 markup ok, 2 right to left, 4 ellipsised,
  // 8 broke inside a word) with the size in out[0..1].
  layout: function (id, text, markup, size, bold, width, wrap, maxHeight, spacing, out) {
    var runs = null;
    var flags = 1;
    if (markup) {
      runs = NF.parseMarkup(text, size, bold);
      if (!runs) flags = 0;
    }
    if (!runs) runs = [{ t: text, bold: bold, italic: false, color: null, size: size }];
    // One character list with the style of each run.
    var chars = [];
    var rtl = false;
    var dirFound = false;
    for (var r = 0; r < runs.length; r++) {
      var run = runs[r];
      run.font = NF.font(run.size, run.bold, run.italic);
      for (var ch of run.t) {
        var code = ch.codePointAt(0);
        if (!dirFound) {
          if (NF.isRtlChar(code)) { rtl = true; dirFound = true; }
          else if (NF.isStrongLtr(code)) dirFound = true;
        }
        chars.push({ c: ch, run: r, code: code });
      }
    }
    if (rtl) flags |= 2;
    var lines = [];
    var breaksInside = false;
    var lineMax = 0;
    var limit = width > 0 && (wrap || maxHeight > 0) ? width : Infinity;
    var cut = width > 0 && (!wrap || maxHeight > 0);
    function measure(from, to) {
      // Width of chars[from, to) run by run.
      var w = 0;
      var i = from;
      while (i < to) {
        var r0 = chars[i].run;
        var s = '';
        while (i < to && chars[i].run === r0) { s += chars[i].c; i++; }
        w += NF.width(runs[r0].font, s);
      }
      return w;
    }
    function pushLine(from, to) {
      var end = to;
      while (end > from && chars[end - 1].c === ' ') end--;
      lines.push({ from: from, to: end, w: measure(from, end) });
    }
    // Paragraphs at hard line breaks.
    var start = 0;
    for (var p = 0; p <= chars.length; p++) {
      if (p < chars.length && chars[p].c !== '\n') continue;
      var lineStart = start;
      if (!isFinite(limit) || wrap === 0 && maxHeight <= 0) {
        pushLine(start, p);
      } else {
        var i = start;
        var lastBreak = -1;
        while (i < p) {
          // Breaks allowed before i.
          if (i > lineStart && (chars[i - 1].c === ' ' || NF.isIdeo(chars[i].code) || NF.isIdeo(chars[i - 1].code)) && chars[i].c !== ' ')
            lastBreak = i;
          if (measure(lineStart, i + 1) > limit && chars[i].c !== ' ' && i > lineStart) {
            if (lastBreak > lineStart) {
              pushLine(lineStart, lastBreak);
              lineStart = lastBreak;
            } else {
              breaksInside = true;
              pushLine(lineStart, i);
              lineStart = i;
            }
            lastBreak = -1;
            continue;
          }
          i++;
        }
        pushLine(lineStart, p);
      }
      start = p + 1;
    }
    // Heights: each line as tall as its largest run.
    var lineHeight = function (line) {
      var s = 0;
      for (var k = line.from; k < line.to; k++) s = Math.max(s, runs[chars[k].run].size);
      if (s === 0) s = size;
      return s;
    };
    var ellipsised = false;
    if (maxHeight > 0) {
      var total = 0;
      var keep = 0;
      for (var k = 0; k < lines.length; k++) {
        var h = lineHeight(lines[k]) * 1.164 + (k > 0 ? spacing : 0);
        if (keep > 0 && total + h > maxHeight + 0.01) break;
        total += h;
        keep++;
      }
      if (keep < lines.length) {
        lines.length = keep;
        lines[keep - 1].more = true;
      }
    }
    // Ellipsis at the end of a line that does not fit, or of the last line kept.
    var out_lines = [];
    for (var k = 0; k < lines.length; k++) {
      var line = lines[k];
      var segs = [];
      var from = line.from;
      var to = line.to;
      var needs = cut && (line.w > width + 0.01 || line.more);
      if (needs) {
        ellipsised = true;
        var dotsFont = to > from ? runs[chars[to - 1].run].font : NF.font(size, bold, false);
        var dots = NF.width(dotsFont, '\u2026');
        while (to > from && measure(from, to) + dots > width) to--;
        while (to > from && chars[to - 1].c === ' ') to--;
      }
      var i = from;
      while (i < to) {
        var r0 = chars[i].run;
        var s = '';
        while (i < to && chars[i].run === r0) { s += chars[i].c; i++; }
        segs.push({ t: s, run: runs[r0], w: NF.width(runs[r0].font, s) });
      }
      if (needs) {
        var last = to > from ? runs[chars[to - 1].run] : runs[0];
        segs.push({ t: '\u2026', run: last, w: NF.width(last.font, '\u2026') });
      }
      var w = 0;
      for (var q = 0; q < segs.length; q++) w += segs[q].w;
      var lh = lineHeight(line);
      out_lines.push({ segs: segs, w: w, size: lh });
      lineMax = Math.max(lineMax, w);
    }
    if (ellipsised) flags |= 4;
    if (breaksInside) flags |= 8;
    var height = 0;
    for (var k = 0; k < out_lines.length; k++) {
      out_lines[k].y = height;
      height += out_lines[k].size * 1.164 + (k + 1 < out_lines.length ? spacing : 0);
    }
    if (out_lines.length === 0) height = size * 1.164;
    var L = NF.layouts[id];
    L.lines = out_lines;
    L.w = lineMax;
    L.h = height;
    L.width = width;
    L.rtl = rtl;
    HEAPF32[out >> 2] = lineMax;
    HEAPF32[(out >> 2) + 1] = height;
    return flags;
  },
  // align: 0 left, 1 centre, 2 right, 3 start.
  drawLayout: function (cid, id, align, x, y, fill, outline, outlineWidth) {
    var L = NF.layouts[id];
    var ctx = NF.canvases[cid].ctx;
    if (!L) return;
    var box = L.width > 0 ? L.width : L.w;
    if (align === 3) align = L.rtl ? 2 : 0;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.direction = L.rtl ? 'rtl' : 'ltr';
    if (outline) {
      ctx.lineWidth = outlineWidth * 2;
      ctx.lineJoin = 'round';
      ctx.strokeStyle = outline;
    }
    for (var k = 0; k < L.lines.length; k++) {
      var line = L.lines[k];
      var lx = x + (align === 1 ? (box - line.w) / 2 : align === 2 ? box - line.w : 0);
      var base = y + line.y + line.size * 0.928;
      var segs = line.segs;
      for (var pass = outline ? 0 : 1; pass < 2; pass++) {
        var sx = L.rtl ? lx + line.w : lx;
        for (var q = 0; q < segs.length; q++) {
          var seg = segs[q];
          if (L.rtl) sx -= seg.w;
          ctx.font = seg.run.font;
          if (L.rtl) ctx.textAlign = 'left';
          if (pass === 0) {
            ctx.strokeText(seg.t, sx, base);
          } else {
            ctx.fillStyle = seg.run.color || fill;
            ctx.fillText(seg.t, sx, base);
          }
          if (!L.rtl) sx += seg.w;
        }
      }
    }
    ctx.direction = 'ltr';
  },

  // Events of the page, queued until the loop polls them ------------------------------------
  events: [],
  pointer: null,  // the one finger that counts: its pointerId
  hidden: false,
  started: false,
  wheelSteps: 0,
  attach: function (canvas) {
    NF.screen = canvas;
    var dpr = function () { return window.devicePixelRatio || 1; };
    var at = function (e) {
      var r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * dpr(), (e.clientY - r.top) * dpr()];
    };
    canvas.style.touchAction = 'none';
    canvas.addEventListener('pointerdown', function (e) {
      NF.unlockAudio();
      if (NF.pointer !== null) return;  // a second finger is ignored
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      NF.pointer = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      var p = at(e);
      NF.events.push([1, p[0], p[1]]);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (NF.pointer !== e.pointerId) {
        if (e.pointerType === 'mouse') NF.events.push([7, 0, 0]);
        return;
      }
      var p = at(e);
      NF.events.push([2, p[0], p[1]]);
      e.preventDefault();
    });
    var up = function (e) {
      if (NF.pointer !== e.pointerId) return;
      NF.pointer = null;
      var p = at(e);
      NF.events.push([3, p[0], p[1]]);
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('wheel', function (e) {
      var p = at(e);
      // One step per notch, away from the player positive.
      var steps = e.deltaMode === 0 ? -e.deltaY / 100 : -e.deltaY;
      NF.events.push([4, p[0], p[1], steps]);
      e.preventDefault();
    }, { passive: false });
    // The game's keys, by their numbers in engine/keys.h; held repeats count for the arrows only.
    var keys = {
      ArrowLeft: 0, a: 0, A: 0, ArrowRight: 1, d: 1, D: 1, ArrowUp: 2, ArrowDown: 3, Tab: 4,
      Enter: 5, ' ': 6, p: 7, P: 7, m: 8, M: 8, '1': 9, '2': 10, '3': 11, '4': 12, '5': 13, '6': 14
    };
    window.addEventListener('keydown', function (e) {
      NF.unlockAudio();
      NF.events.push([7, 0, 0]);
      if ((e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') && !e.repeat) {
        NF.events.push([5, 0, 0]);
        e.preventDefault();
        return;
      }
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if ((e.key === 'f' || e.key === 'F') && !e.repeat) {
        // Full screen, as far as the browser allows.
        var page = document.documentElement;
        if (document.fullscreenElement) {
          document.exitFullscreen().catch(function () {});
        } else if (page.requestFullscreen) {
          page.requestFullscreen().catch(function () {});
        }
        e.preventDefault();
        return;
      }
      var key = keys[e.key];
      if (key === undefined || (e.repeat && key > 3)) return;
      NF.events.push([8, key, e.shiftKey ? 1 : 0]);
      e.preventDefault();
    });
    // The back gesture of a phone: the page keeps one history entry of its own, and going
    // back from it is the back key (the entry is put back at once).
    try {
      history.pushState({ ninefold: 1 }, '');
      window.addEventListener('popstate', function () {
        NF.events.push([5, 0, 0]);
        history.pushState({ ninefold: 1 }, '');
      });
    } catch (err) {}
    var visibility = function () {
      var hidden = document.visibilityState === 'hidden';
      if (hidden === NF.hidden) return;
      NF.hidden = hidden;
      if (hidden && NF.pointer !== null) {
        NF.pointer = null;
        NF.events.push([3, -1, -1]);
      }
      NF.events.push([6, hidden ? 0 : 1, 0]);
      if (hidden) NF.onHidden();
    };
    document.addEventListener('visibilitychange', visibility);
    window.addEventListener('pagehide', function () { NF.hidden = false; visibility(); });
  },
  // Size of the canvas in device pixels, following the viewport.
  fitScreen: function () {
    var c = NF.screen;
    if (!c) return;
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(c.clientWidth * dpr));
    var h = Math.max(1, Math.round(c.clientHeight * dpr));
    NF.screenW = w;
    NF.screenH = h;
  },
  onHidden: function () {
    if (NF.onHiddenHooks) NF.onHiddenHooks.forEach(function (f) { f(); });
  },

  // Sound ------------------------------------------------------------------------------------
  audio: null,
  buffers: [null],
  sources: [],
  unlockAudio: function () {
    if (NF.audio && NF.audio.state === 'suspended') NF.audio.resume();
  },
  audioOpen: function () {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    try { NF.audio = new Ctx(); } catch (e) { return 0; }
    return 1;
  },
  audioDecode: function (clip, bytes) {
    NF.buffers[clip] = null;
    var copy = bytes.slice().buffer;
    NF.audio.decodeAudioData(copy, function (buffer) { NF.buffers[clip] = buffer; },
      function () { console.warn('audio: a clip cannot be decoded'); });
  },
  audioPlay: function (slot, clip, volume, loop) {
    var buffer = NF.buffers[clip];
    if (!NF.audio || !buffer) return;
    if (slot >= 0) NF.audioStop(slot);
    var node = NF.audio.createBufferSource();
    node.buffer = buffer;
    node.loop = !!loop;
    var gain = NF.audio.createGain();
    gain.gain.value = volume;
    node.connect(gain);
    gain.connect(NF.audio.destination);
    if (slot >= 0) {
      var entry = { node: node, playing: true };
      node.onended = function () { entry.playing = false; };
      NF.sources[slot] = entry;
    }
    node.start();
  },
  audioStop: function (slot) {
    var entry = NF.sources[slot];
    if (!entry) return;
    try { entry.node.stop(); } catch (e) {}
    entry.playing = false;
    NF.sources[slot] = null;
  },

  // HTTP through fetch -----------------------------------------------------------------------
  requests: [],  // finished: [id, ok, status, body (Uint8Array), error]
  controllers: new Map(),
  // A request that must not follow redirects takes a 3xx answer as a failure.
  fetch: function (id, url, post, body, type, limit, timeoutMs, follow) {
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    if (controller) NF.controllers.set(id, controller);
    var timer = setTimeout(function () { if (controller) controller.abort(); }, timeoutMs);
    var init = { method: post ? 'POST' : 'GET', signal: controller ? controller.signal : undefined,
      redirect: follow ? 'follow' : 'manual' };
    if (post) {
      init.body = body;
      init.headers = { 'Content-Type': type };
    }
    var done = function (ok, status, bytes, error) {
      clearTimeout(timer);
      if (!NF.controllers.has(id)) return;  // cancelled
      NF.controllers.delete(id);
      NF.requests.push([id, ok, status, bytes, error]);
    };
    fetch(url, init).then(function (response) {
      if (response.type === 'opaqueredirect') return done(0, 300, new Uint8Array(0), 'redirected');
      return response.arrayBuffer().then(function (data) {
        var bytes = new Uint8Array(data);
        if (bytes.length > limit) return done(0, response.status, new Uint8Array(0), 'the answer is too long');
        done(response.ok ? 1 : 0, response.status, bytes, response.ok ? '' : 'HTTP status ' + response.status);
      });
    }).catch(function (e) {
      done(0, 0, new Uint8Array(0), e && e.name === 'AbortError' ? 'timed out' : 'no answer');
    });
  },
  cancelRequests: function () {
    NF.controllers.forEach(function (c) { c.abort(); });
    NF.controllers.clear();
    NF.requests = [];
  },

  // The persistent store: the browser's local storage -------------------------------------
  storePrefix: 'ninefold:',
  storage: function () {
    try { return window.localStorage; } catch (e) { return null; }
  },
  // Writes every pair of `writes` ([key, value or null to delete]) or none: the whole commit
  // goes first into one journal entry, which a later start replays if the tab died while the
  // pairs were being written.
  storeCommit: function (writes) {
    var s = NF.storage();
    if (!s) return false;
    var journal = NF.storePrefix + '~journal';
    var before = [];
    try {
      for (var i = 0; i < writes.length; i++) before.push([writes[i][0], s.getItem(NF.storePrefix + 'v:' + writes[i][0])]);
      if (writes.length > 1) s.setItem(journal, JSON.stringify(writes));
      NF.storeApply(s, writes);
      if (writes.length > 1) s.removeItem(journal);
      return true;
    } catch (e) {
      // A commit that does not fit leaves nothing of itself: the journal goes first (which
      // frees its room), then the pairs written so far get their old values back.
      try {
        s.removeItem(journal);
        NF.storeApply(s, before);
      } catch (e2) {}
      return false;
    }
  },
  storeApply: function (s, writes) {
    for (var i = 0; i < writes.length; i++) {
      var key = NF.storePrefix + 'v:' + writes[i][0];
      if (writes[i][1] === null) s.removeItem(key);
      else s.setItem(key, writes[i][1]);
    }
  },
  // Every stored pair as [key, value], after replaying a journal left by a killed tab.
  storeLoad: function () {
    var s = NF.storage();
    if (!s) return null;
    try {
      var journal = s.getItem(NF.storePrefix + '~journal');
      if (journal) {
        NF.storeApply(s, JSON.parse(journal));
        s.removeItem(NF.storePrefix + '~journal');
      }
      var out = [];
      var prefix = NF.storePrefix + 'v:';
      for (var i = 0; i < s.length; i++) {
        var k = s.key(i);
        if (k && k.indexOf(prefix) === 0) out.push([k.substring(prefix.length), s.getItem(k)]);
      }
      return out;
    } catch (e) {
      return null;
    }
  },
  // Whether the store takes a write now (private windows and full quotas do not).
  storeWritable: function () {
    var s = NF.storage();
    if (!s) return false;
    try {
      s.setItem(NF.storePrefix + '~probe', '1');
      s.removeItem(NF.storePrefix + '~probe');
      return true;
    } catch (e) {
      return false;
    }
  },
  // The data folder (downloads, queues, crash reports) in the browser's IndexedDB: loaded
  // before the program starts, written back every few seconds and when the page is hidden.
  dataDir: '/data',
  syncing: false,
  mountData: function () {
    FS.mkdir(NF.dataDir);
    try {
      FS.mount(IDBFS, {}, NF.dataDir);
    } catch (e) {
      return;  // no IndexedDB: the folder lives in memory
    }
    addRunDependency('data-folder');
    FS.syncfs(true, function () {
      NF.placeCrash();
      removeRunDependency('data-folder');
    });
    setInterval(NF.syncData, 5000);
    NF.onHiddenHooks = (NF.onHiddenHooks || []).concat([NF.syncData]);
  },
  syncData: function () {
    if (NF.syncing) return;
    NF.syncing = true;
    FS.syncfs(false, function () { NF.syncing = false; });
  },
  // A crash of the last visit, kept in storage, becomes a report file of the crash folder.
  placeCrash: function () {
    var s = NF.storage();
    var text = null;
    try { text = s && s.getItem(NF.storePrefix + '~crash'); } catch (e) {}
    if (!text) return;
    try {
      var crash = JSON.parse(text);
      var dir = crash.path.substring(0, crash.path.lastIndexOf('/'));
      var parts = dir.split('/');
      var at = '';
      for (var i = 1; i < parts.length; i++) {
        at += '/' + parts[i];
        try { FS.mkdir(at); } catch (e) {}
      }
      FS.writeFile(crash.path, crash.text);
      s.removeItem(NF.storePrefix + '~crash');
    } catch (e) {}
  },
  crashed: false,
  reportCrash: function (what, stack) {
    if (NF.crashed || !NF.crashWatch) return;
    NF.crashed = true;
    // Frames without the page's address: they name the program's functions only.
    var frames = String(stack || '').split('\n').map(function (l) {
      return l.replace(/\(?https?:\/\/[^\s)]*\/([^\/\s)]+)\)?/g, '$1').trim();
    }).filter(function (l) { return l; }).join('\n');
    var path = NF.crashWatch.path.replace(/\.txt$/, '-' + Date.now() + '.txt');
    var text = NF.crashWatch.head + '\nException: ' + what + '\nstack trace: ' + frames + '\n';
    try { NF.storage().setItem(NF.storePrefix + '~crash', JSON.stringify({ path: path, text: text })); } catch (e) {}
  },
};
if (typeof window !== 'undefined') window.NF = NF;

if (typeof window !== 'undefined') {
  window.addEventListener('error', function (e) {
    NF.reportCrash(e.message || 'error', e.error && e.error.stack);
  });
  window.addEventListener('unhandledrejection', function (e) {
    var r = e.reason;
    NF.reportCrash('unhandled rejection: ' + (r && r.message ? r.message : String(r)), r && r.stack);
  });
}
Module['preRun'] = [].concat(Module['preRun'] || [], [NF.mountData]);
Module['onAbort'] = function (what) { NF.reportCrash('abort: ' + what, new Error().stack); };
