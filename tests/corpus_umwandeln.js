// Turns the corpus package's data folder into one plain file per mail.
//
// The package keeps every mail twice in data/<set>/: "<id>.<md5>.txt" holds
// the raw bytes of the mail, "<id>.<md5>.json" a record {id, group,
// checksum, text} whose text is a Unicode string (8-bit bytes that were not
// UTF-8 are lost there). The raw file is taken; the record only stands in
// for a mail whose raw file is missing.
//
// Usage: node corpus_umwandeln.js <package data folder> <target folder>
// The target gets <set>/0001, 0002, ... in the order of the original names,
// a list "herkunft.txt" of "<set>/<NNNN> <original name>" lines, and last the
// mark ".vollstaendig" that tells tests/corpus.sh the work is done.
'use strict';
const fs = require('fs');
const path = require('path');

const SETS = ['easy-ham-1', 'easy-ham-2', 'hard-ham-1', 'spam-1', 'spam-2'];

function rohtext(text) {
  // Back to bytes: Latin-1 when every code point fits in a byte, else UTF-8.
  for (let i = 0; i < text.length; i++) {
    if (text.charCodeAt(i) > 0xff) return Buffer.from(text, 'utf8');
  }
  return Buffer.from(text, 'latin1');
}

function main() {
  const [daten, ziel] = process.argv.slice(2);
  if (!daten || !ziel) {
    console.error('usage: node corpus_umwandeln.js <data folder> <target folder>');
    process.exit(2);
  }
  const neu = ziel + '.neu';
  fs.rmSync(neu, { recursive: true, force: true });
  fs.mkdirSync(neu, { recursive: true });
  const herkunft = [];
  for (const set of SETS) {
    const ordner = path.join(daten, set);
    const namen = fs.readdirSync(ordner);
    const staemme = new Set();
    for (const n of namen) {
      const m = /^(.*)\.(txt|json)$/.exec(n);
      if (m) staemme.add(m[1]);
    }
    const liste = [...staemme].sort();
    if (liste.length === 0) throw new Error(`no mails in ${ordner}`);
    fs.mkdirSync(path.join(neu, set));
    let nummer = 0;
    for (const stamm of liste) {
      nummer++;
      const name = String(nummer).padStart(4, '0');
      const aus = path.join(neu, set, name);
      const roh = path.join(ordner, stamm + '.txt');
      if (fs.existsSync(roh)) {
        fs.copyFileSync(roh, aus);
        herkunft.push(`${set}/${name} ${stamm}.txt`);
      } else {
        const satz = JSON.parse(fs.readFileSync(path.join(ordner, stamm + '.json'), 'utf8'));
        fs.writeFileSync(aus, rohtext(String(satz.text)));
        herkunft.push(`${set}/${name} ${stamm}.json`);
      }
    }
    console.error(`corpus: ${set}: ${nummer} mails`);
  }
  fs.writeFileSync(path.join(neu, 'herkunft.txt'), herkunft.join('\n') + '\n');
  fs.rmSync(ziel, { recursive: true, force: true });
  fs.renameSync(neu, ziel);
  fs.writeFileSync(path.join(ziel, '.vollstaendig'), `${herkunft.length}\n`);
}

main();
