// The message side of the picture worker (appended to its program's script): {ready: true} out
// once its program runs, then {id, bytes} in, {id, width, height, pitch, format, blend, pixels} or
// {id, refused: why} out, buffers transferred.
// Decodings wait in the order they came and are done one a turn, so a {drop: id} for one not
// begun yet (the page decoded it itself, or no longer wants it) skips it.
(function () {
  'use strict';
  var waiting = new Map();
  var started = false;
  var scheduled = false;
  var turn = new MessageChannel();

  function schedule() {
    if (!started || scheduled || waiting.size === 0) return;
    scheduled = true;
    turn.port2.postMessage(0);
  }

  function decode(id, bytes) {
    var data = new Uint8Array(bytes);
    var at = _malloc(Math.max(data.length, 1));
    if (!at) {
      postMessage({id: id, refused: 'out of memory'});
      return;
    }
    HEAPU8.set(data, at);
    var answer = _lacebloom_decoder_decode(at, data.length) >> 2;
    _free(at);
    var width = HEAP32[answer], height = HEAP32[answer + 1], pitch = HEAP32[answer + 2];
    var format = HEAPU32[answer + 3], pixels = HEAPU32[answer + 4], blend = HEAP32[answer + 5];
    if (!width) {
      postMessage({id: id, refused: UTF8ToString(_lacebloom_decoder_why())});
      return;
    }
    var copy = HEAPU8.slice(pixels, pixels + pitch * height);
    _lacebloom_decoder_release();
    postMessage({id: id, width: width, height: height, pitch: pitch, format: format, blend: blend, pixels: copy.buffer},
                [copy.buffer]);
  }

  turn.port1.onmessage = function () {
    scheduled = false;
    var next = waiting.entries().next();
    if (next.done) return;
    waiting.delete(next.value[0]);
    try {
      decode(next.value[0], next.value[1]);
    } catch (e) {
      postMessage({id: next.value[0], refused: String(e)});
    }
    schedule();
  };

  self.onmessage = function (e) {
    var m = e.data || {};
    if (typeof m.drop === 'number') {
      waiting.delete(m.drop);
    } else if (typeof m.id === 'number' && m.bytes instanceof ArrayBuffer) {
      waiting.set(m.id, m.bytes);
      schedule();
    }
  };

  function begin() {
    started = true;
    postMessage({ready: true});
    schedule();
  }
  if (runtimeInitialized) begin();
  else Module['onRuntimeInitialized'] = begin;
})();
