// Builds resources/<CODE>/<CODE>_<N>.txt for the six languages and the lengths 3 to 9:
// the most frequent words of each length that the language's dictionary knows, minus names,
// offensive words and whatever the reviewed deny lists name, plus the reviewed allow lists.
//
//   node build.js                 write the 42 lists
//   node build.js --report DIR    also write, per list, the frequent words left out and why
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { englishNames, hunspellAccepted, hunspellStems, readWordList } from './lib/dictionaries.js';
import { LANGUAGES, LENGTHS, MAX_WORDS, NAMES_DICTIONARY } from './lib/languages.js';
import { alphabetOrder, readReviewFile, writeList } from './lib/lists.js';
import { profaneWords } from './lib/profanity.js';
import { rankedCandidates, subtlexEntries } from './lib/sources.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(HERE, '../..');
const REPORT_DEPTH = 3 * MAX_WORDS;

function lettersOf(alphabet) {
  const letters = new Set(alphabet);
  return (word) => [...word].every((letter) => letters.has(letter));
}

function dictionaryCheck(language, candidates) {
  const { dictionary, locale } = language;
  if (dictionary.kind === 'hunspell') {
    const accepted = hunspellAccepted(dictionary.name, dictionary.debian, candidates.map((c) => c.word));
    return (candidate) => accepted.has(candidate.word);
  }
  const entries = readWordList(dictionary.path, dictionary.debian);
  return (candidate) => {
    if (entries.has(candidate.word)) return true;
    // German nouns are listed with their capital; where a noun is also a verb form or an
    // adjective (Schule, schule) the list keeps only the lower-case spelling.
    if (!dictionary.nounsCapitalised) return false;
    return entries.has(candidate.word[0].toLocaleUpperCase(locale) + candidate.word.slice(1));
  };
}

// A review file names a word once; its inflections go with it, found through the stems that the
// language's hunspell dictionary gives each candidate (секса has the stem секс, idiotas idiota).
function stemsOf(language, words) {
  const stemmer = language.stemmer ?? language.dictionary;
  return hunspellStems(stemmer.name, stemmer.debian, words);
}

function denyCheck(language, stems) {
  const review = (suffix) => readReviewFile(path.join(HERE, 'deny', `${language.code}${suffix}`));
  const denied = new Set(review('.txt'));
  const deniedStems = new Set(review('.stems.txt'));
  const roots = review('.roots.txt');
  const byStem = (word) => [...(stems.get(word) ?? [word])].some((stem) => deniedStems.has(stem));
  const check = (word) => denied.has(word) || byStem(word) || roots.some((root) => word.includes(root));
  check.byStemOnly = (word) => byStem(word) && !denied.has(word) && !deniedStems.has(word);
  return check;
}

// The game compares upper-cased words (en-US rules), so words that differ only where the capitals
// agree (Turkish ı and i both become I) are one word to the player. Russian ё and е are the same
// letter to a typist, so those go together as well.
function spellingKey(language) {
  const variants = language.spellingVariants ?? {};
  return (word) => [...word].map((letter) => variants[letter] ?? letter).join('').toLocaleUpperCase('en-US');
}

// Russian frequency lists mostly write е for ё; the dictionary knows where a word has ё (ещё, её,
// ёлка), but lists every such word under both spellings, and some е words are words of their own
// (лет, небо). So the ё spelling is taken where the dictionary knows it and the subtitles, too, wrote
// the word so at least once; a typist may still type е for the ё.
function restoreYo(language, candidates) {
  if (language.code !== 'RUS') return candidates;
  const written = new Set(candidates.map((c) => c.word));
  const spellings = new Map();
  for (const { word } of candidates) {
    if (!word.includes('е')) continue;
    const letters = [...word];
    letters.forEach((letter, i) => {
      if (letter !== 'е') return;
      const yo = [...letters];
      yo[i] = 'ё';
      spellings.set(yo.join(''), word);
    });
  }
  const { name, debian } = language.dictionary;
  const known = hunspellAccepted(name, debian, [...spellings.keys()]);
  const withYo = new Map();
  for (const [yo, plain] of spellings) {
    if (known.has(yo) && written.has(yo) && !withYo.has(plain)) withYo.set(plain, yo);
  }
  return candidates.map((c) => (withYo.has(c.word) ? { ...c, word: withYo.get(c.word) } : c));
}

async function buildLanguage(language, names, reportDir) {
  const { code, alphabet, locale } = language;
  const allowed = lettersOf(alphabet);
  const extras = new Set(readReviewFile(path.join(HERE, 'allow', `${code}.txt`))
    .map((word) => word.toLocaleLowerCase(locale)));
  const profaneList = await profaneWords(language);
  const candidates = restoreYo(language, rankedCandidates(language)
    .filter((candidate) => LENGTHS.includes(candidate.word.length) && allowed(candidate.word)));
  const stems = stemsOf(language, [...new Set([...candidates.map((c) => c.word), ...extras])]);
  // The filter packages list the forms they mean and match exactly: their stems would take everyday
  // words (comer, swallow) with the slang.
  const profane = profaneList;
  const denied = denyCheck(language, stems);
  // The frequent words denied through a stem only, for the data test, which has no hunspell.
  const deniedForms = candidates.map((c) => c.word).filter((word) => denied.byStemOnly(word));

  // The allow list is reviewed by hand and so overrides the broad package filters, but a
  // word may not be both allowed and denied.
  for (const word of extras) {
    if (!allowed(word) || !LENGTHS.includes(word.length) || denied(word)) {
      throw new Error(`allow/${code}.txt: "${word}" is not a valid word for the game`);
    }
  }

  const known = dictionaryCheck(language, candidates);
  const sameSpelling = spellingKey(language);

  const counts = {};
  const order = alphabetOrder(alphabet);
  for (const length of LENGTHS) {
    const chosen = new Set([...extras].filter((word) => word.length === length));
    const spellings = new Set([...chosen].map(sameSpelling));
    const rejected = [];
    for (const candidate of candidates) {
      if (candidate.word.length !== length || chosen.has(candidate.word)) continue;
      if (chosen.size >= MAX_WORDS && rejected.length >= REPORT_DEPTH) break;
      let reason = null;
      if (spellings.has(sameSpelling(candidate.word))) reason = 'variant';
      else if (!known(candidate)) reason = 'dictionary';
      else if (names.has(candidate.word)) reason = 'name';
      else if (profane.has(candidate.word)) reason = 'profanity';
      else if (denied(candidate.word)) reason = 'deny';
      if (reason) rejected.push(`${candidate.word}\t${reason}\t${candidate.forms.join(',')}`);
      else if (chosen.size < MAX_WORDS) {
        chosen.add(candidate.word);
        spellings.add(sameSpelling(candidate.word));
      }
    }
    const words = [...chosen].sort(order);
    writeList(path.join(REPO, 'resources', code, `${code}_${length}.txt`), words);
    counts[length] = words.length;
    if (reportDir) {
      fs.mkdirSync(reportDir, { recursive: true });
      fs.writeFileSync(path.join(reportDir, `${code}_${length}.rejected.tsv`), `${rejected.join('\n')}\n`);
    }
  }
  const forms = [...new Set(deniedForms)].sort(order);
  fs.writeFileSync(path.join(HERE, 'deny', 'forms', `${code}.txt`),
    `# Generated by build.js: the frequent words denied through a stem of deny/${code}.stems.txt. Do not edit.\n${forms.join('\n')}\n`);
  console.log(`${code.padEnd(3)} ${LENGTHS.map((n) => `${n}:${String(counts[n]).padStart(3)}`).join(' ')}`);
}

// The game upper-cases every word with the en-US rules and compares letter by letter, so a
// letter whose capital is two letters (ß becomes SS) could never be typed.
function checkAlphabets() {
  for (const { code, alphabet } of LANGUAGES) {
    for (const letter of alphabet) {
      if (letter.toLocaleUpperCase('en-US').length !== 1) {
        throw new Error(`${code}: "${letter}" does not upper-case to a single letter`);
      }
    }
  }
}

async function main() {
  checkAlphabets();
  const reportIndex = process.argv.indexOf('--report');
  const reportDir = reportIndex >= 0 ? path.resolve(process.argv[reportIndex + 1]) : null;
  const names = englishNames(subtlexEntries(), readWordList(NAMES_DICTIONARY.path, NAMES_DICTIONARY.debian));
  for (const language of LANGUAGES) {
    await buildLanguage(language, names[language.names], reportDir);
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
