#!/usr/bin/env node
'use strict'
const re = /[{]/g
function outer(a, b) {
  function inner() {
    return `x ${ a + `y ${b}` } }`
  }
  const f = (x) => {
    return x / 2 / 3
  }
  arr.map(x => { return x })
}
class Foo extends Bar {
  x = 1
  handle = async (e) => {
    e.stop()
  }
  static async *gen() {
    yield 1
  }
  get value() {
    return this._v
  }
  constructor() {
    super()
  }
  [Symbol.iterator]() {
  }
  #priv() {}
}
module.exports = {
  a: function () {
    return 1
  },
  b() {
    return 2
  },
  'c-d': () => {
  },
}
Foo.prototype.bar = function () {
}
export default function () {
}
(function ($) {
  $.fn.plugin = function (opts) {
    return this
  }
})(jQuery)
