// Where the page's keys go: the place that leaves the picture largest, under
// it or beside it, each group of keys in one line or all of them in one.
// build-site.sh writes this script into index.html itself, after the keys,
// so that the place is decided before the page is first painted and nothing
// moves when the rest arrives.
'use strict';

var WordPalLayout = (function () {
  const KEY_PX = 64;        // a key's least height and width
  const GAP_PX = 12;        // between keys, and around a group of them
  const COLUMN_MOST_PX = 150;  // a column beside the picture is no wider

  // The picture's place in a `width` x `height` window with groups of keys
  // of the given sizes (the keys of each <nav>): {edge: 'under' | 'side',
  // lines: how many lines the keys take, picture: [width, height] of the
  // largest 4:3 that fits, strip: how thick the keys' band is}. Of places
  // that give the picture the same size, the first in this order wins:
  // under in a line per group, under in one line, beside likewise.
  function choose(width, height, groups) {
    const all = groups.reduce(function (a, b) { return a + b; }, 0);
    let best = null;
    for (const edge of ['under', 'side']) {
      for (const lines of groups.length > 1 ? [groups.length, 1] : [1]) {
        const along = edge === 'under' ? width : height;
        // A line of keys: its keys, a gap between two, a gap around each
        // group in it and one between groups.
        const inLine = lines === 1 ? groups : [Math.max.apply(null, groups)];
        const keys = lines === 1 ? all : inLine[0];
        const need = keys * KEY_PX + (keys - inLine.length) * GAP_PX + inLine.length * 2 * GAP_PX +
                     (inLine.length - 1) * GAP_PX;
        const fits = need <= along;
        const strip = lines * KEY_PX + (lines + 1) * GAP_PX;
        const roomWidth = Math.max(0, edge === 'under' ? width : width - strip);
        const roomHeight = Math.max(0, edge === 'under' ? height - strip : height);
        const pictureWidth = Math.min(roomWidth, roomHeight * 4 / 3);
        const place = { edge: edge, lines: lines, fits: fits, picture: [pictureWidth, pictureWidth * 3 / 4] };
        // One that fits beats one that does not; then the larger picture.
        if (best === null || (fits && !best.fits) ||
            (fits === best.fits && pictureWidth > best.picture[0] + 0.5)) {
          best = place;
        }
      }
    }
    // The keys take the rest: under the picture all of it (an upright phone's
    // picture at the top, its keys filling the space below); beside it, up
    // to their widest, and the two stay together in the middle.
    if (best.edge === 'under') {
      best.strip = Math.max(0, height - best.picture[1]);
    } else {
      const most = best.lines * COLUMN_MOST_PX + (best.lines + 1) * GAP_PX;
      best.strip = Math.max(0, Math.min(most, width - best.picture[0]));
    }
    delete best.fits;
    return best;
  }

  // The grid of the page's stage for `place`, its groups of keys named by
  // grid area (`areas`), of `groups` keys each. An empty last track of no
  // size leaves, with the grid's gap, the keys' gap at the window's edge.
  function template(place, areas, groups) {
    const px = function (n) { return `${Math.floor(n)}px`; };
    const line = px(Math.max(0, (place.strip - (place.lines + 1) * GAP_PX) / place.lines));
    const each = function (f) { return areas.map(f).join(' '); };
    if (place.edge === 'under' && place.lines === 1) {
      return `"${each(function () { return 'game'; })}" ${px(place.picture[1])} "${areas.join(' ')}" minmax(0, 1fr) ` +
             `"${each(function () { return '.'; })}" 0px / ${groups.map(function (g) { return `minmax(0, ${g}fr)`; }).join(' ')}`;
    }
    if (place.edge === 'under') {
      return `"game" ${px(place.picture[1])} ${each(function (a) { return `"${a}" minmax(0, 1fr)`; })} "." 0px / minmax(0, 1fr)`;
    }
    if (place.lines === 1) {
      return `${each(function (a, i) { return `"game ${a} ." minmax(0, ${groups[i]}fr)`; })} / ${px(place.picture[0])} ${line} 0px`;
    }
    return `"game ${areas.join(' ')} ." minmax(0, 1fr) / ${px(place.picture[0])} ${each(function () { return line; })} 0px`;
  }

  // Lays out the page's stage now and at every change of the window's size.
  function apply(stage) {
    const navs = Array.from(stage.querySelectorAll('nav.keys'));
    // Every key counts, shown or not yet (Full screen), so that one shown
    // later moves nothing.
    const groups = navs.map(function (nav) { return nav.querySelectorAll('.key').length; });
    const areas = navs.map(function (nav) { return nav.dataset.area; });
    const lay = function () {
      const style = getComputedStyle(stage);
      const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      const place = choose(width, height, groups);
      stage.dataset.layout = place.edge;
      stage.dataset.lines = String(place.lines);
      stage.style.setProperty('--line', `${Math.max(0, (place.strip - (place.lines + 1) * GAP_PX) / place.lines)}px`);
      stage.style.gridTemplate = template(place, areas, groups);
    };
    lay();
    window.addEventListener('resize', lay);
    return lay;
  }

  return { choose: choose, template: template, apply: apply, KEY_PX: KEY_PX, GAP_PX: GAP_PX };
})();

if (typeof module !== 'undefined') module.exports = WordPalLayout;
