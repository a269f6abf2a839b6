// The page around the game: the address's parameters become the game's command line, the
// game's result line is shown in #result, the language comes from the browser, and the
// service worker keeps the site for offline play.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data'];
  var numbers = { level: '--level', seed: '--seed', rounds: '--rounds' };
  Object.keys(numbers).forEach(function (name) {
    var v = params.get(name);
    if (v !== null && /^[0-9]+$/.test(v)) args.push(numbers[name], v);
  });
  ['endless', 'autoplay'].forEach(function (name) {
    var v = params.get(name);
    if (v !== null && v !== '0' && v !== 'false') args.push('--' + name);
  });
  // One window of the interface shown by itself, as the desktop's --window shows it.
  var window_ = params.get('window');
  if (window_ && /^[A-Za-z0-9_]+$/.test(window_)) args.push('--window', window_);
  var replay = params.get('replay');
  // A game the bot or a replay plays has nobody to answer the consent form or watch adverts.
  if (args.indexOf('--autoplay') >= 0 || replay) args.push('--no-ads');
  var config = params.get('config') || 'config.json';

  // The player's language for the game's locale rule: "zh-TW" reads as zh_TW.UTF-8.
  function locale() {
    var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    var tag = String(langs[0] || 'en');
    var parts = tag.split('-');
    var lang = parts[0].toLowerCase();
    var region = '';
    for (var i = 1; i < parts.length; i++) {
      if (parts[i].length === 2) region = parts[i].toUpperCase();
      if (parts[i].toLowerCase() === 'hant') region = region || 'TW';
      if (parts[i].toLowerCase() === 'hans') region = region || 'CN';
    }
    return lang + (region ? '_' + region : '') + '.UTF-8';
  }

  var status = document.getElementById('status');
  var result = document.getElementById('result');
  function show(text) {
    status.textContent = text;
    status.style.display = text ? 'block' : 'none';
  }

  // Files the game reads that come with the address: the replay and the configuration.
  function fetchText(url) {
    return fetch(url, { cache: 'no-store' }).then(function (r) { return r.ok ? r.text() : null; })
      .catch(function () { return null; });
  }
  var waits = [];
  var files = {};
  if (replay) {
    waits.push(fetchText(replay).then(function (text) {
      if (text === null) console.error('page: the replay ' + replay + ' cannot be read');
      else { files['/replay.txt'] = text; args.push('--replay', '/replay.txt'); }
    }));
  }
  waits.push(fetchText(config).then(function (text) {
    if (text !== null && text.trim().charAt(0) === '{') {
      files['/config.json'] = text;
      args.push('--config', '/config.json');
    }
  }));
  var ready = Promise.all(waits);

  window.Module = {
    arguments: args,
    print: function (line) {
      console.log(line);
      // The line a game started from the address prints when it ends.
      if (line.charAt(0) === '{' && line.indexOf('"mode"') >= 0) result.textContent = line;
    },
    // The game's log: its error lines are the page's errors.
    printErr: function (line) {
      if (line.indexOf('[error]') === 0) console.error(line);
      else if (line.indexOf('[warning]') === 0) console.warn(line);
      else console.info(line);
    },
    preRun: [function () {
      ENV.LANG = locale();
      addRunDependency('page-files');
      ready.then(function () {
        Object.keys(files).forEach(function (path) { FS.writeFile(path, files[path]); });
        removeRunDependency('page-files');
      });
    }],
    onRuntimeInitialized: function () { show(''); },
    setStatus: function (text) { if (text) show(text.replace(/\(.*\)/, '').trim() || 'Loading…'); },
  };
  // The game calls this when a game started from the address is over.
  window.addEventListener('load', function () {
    if (window.NF) window.NF.onRunEnded = function (code) { document.body.dataset.ended = String(code); };
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !params.has('nosw')) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('page: no offline copy (' + e.message + ')');
    });
  }
})();
