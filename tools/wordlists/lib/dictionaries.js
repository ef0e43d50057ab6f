// Spelling dictionaries from Debian decide which candidates are real words of the language.
// They are read from the system, not bundled, so the builder names the package to install
// when one is missing.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';

const HUNSPELL_DIR = '/usr/share/hunspell';

function requireFile(file, debianPackage) {
  if (!fs.existsSync(file)) {
    throw new Error(`${file} is missing: install the Debian package ${debianPackage}`);
  }
}

export function readWordList(file, debianPackage) {
  requireFile(file, debianPackage);
  return new Set(fs.readFileSync(file, 'utf8').split('\n').filter(Boolean));
}

function hunspellPath(name, debianPackage) {
  const base = `${HUNSPELL_DIR}/${name}`;
  requireFile(`${base}.dic`, debianPackage);
  requireFile(`${base}.aff`, debianPackage);
  return base;
}

// `hunspell -G` echoes back only the correct words of its input, one a line.
export function hunspellAccepted(name, debianPackage, words) {
  const result = spawnSync('hunspell', ['-d', hunspellPath(name, debianPackage), '-G', '-i', 'UTF-8'], {
    input: `${words.join('\n')}\n`,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  if (result.error || result.status !== 0) {
    throw new Error(`hunspell failed (install the Debian packages hunspell and ${debianPackage}): ${result.error ?? result.stderr}`);
  }
  return new Set(result.stdout.split('\n').filter(Boolean));
}

function startsUpper(word) {
  return word[0] !== word[0].toLowerCase();
}

// A name in English: SUBTLEXus spells it with a capital (it was written so more often than
// not) and the larger English dictionary, which lists names, has that capitalised spelling.
// Sentence starts alone do not make a name (How, Yes): the dictionary has no How.
// `all` holds words that are also names (bill, frank) too; `onlyNames` only names that
// English knows in no lower-case sense (pedro, texas), for languages whose own spelling
// checks let a name through only when it doubles as a word of theirs.
export function englishNames(subtlex, namesDictionary) {
  const all = new Set();
  const onlyNames = new Set();
  for (const { word } of subtlex) {
    if (!startsUpper(word) || !namesDictionary.has(word)) continue;
    const lower = word.toLowerCase();
    all.add(lower);
    if (!namesDictionary.has(lower)) onlyNames.add(lower);
  }
  return { all, onlyNames };
}

// `hunspell -s` prints, for each input word, a line "word stem" per analysis (a line "word" alone
// when it knows none), and an empty line after each word. The stems tie an inflected form (секса,
// boku, idiotas) to the word a review file names (секс, bok, idiota).
export function hunspellStems(name, debianPackage, words) {
  const result = spawnSync('hunspell', ['-d', hunspellPath(name, debianPackage), '-s', '-i', 'UTF-8'], {
    input: `${words.join('\n')}\n`,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  if (result.error || result.status !== 0) {
    throw new Error(`hunspell failed (install the Debian packages hunspell and ${debianPackage}): ${result.error ?? result.stderr}`);
  }
  const stems = new Map(words.map((word) => [word, new Set([word])]));
  for (const line of result.stdout.split('\n')) {
    const [word, stem] = line.split(' ');
    if (stem && stems.has(word)) stems.get(word).add(stem.toLowerCase());
  }
  return stems;
}
