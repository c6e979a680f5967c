// What the page does before and around the game: the offline cache, the upright-phone prompt,
// and keys pressed in the screen reader's copy kept from the canvas.
'use strict';
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function () {});

document.getElementById('rotate-dismiss').addEventListener('click', function () {
  document.body.classList.add('upright-ok');
});
document.getElementById('rotate-fullscreen').addEventListener('click', function () {
  const turn = function () {
    if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape').catch(function () {});
    return undefined;
  };
  const root = document.documentElement;
  const full = root.requestFullscreen ? root.requestFullscreen() : Promise.reject(new Error('no full screen'));
  full.then(turn).catch(function () {}).then(function () {
    document.body.classList.add('upright-ok');
  });
});
// A key pressed on the copy's buttons belongs to them, not to the game behind.
const mirror = document.getElementById('jiedai-mirror');
for (const type of ['keydown', 'keyup', 'keypress']) mirror.addEventListener(type, function (e) { e.stopPropagation(); });
document.getElementById('jiedai-countdown').addEventListener('click', function () {
  if (window.jiedai) window.jiedai.page.sayCountdown();
});
