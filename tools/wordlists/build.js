// Builds resources/<CODE>/<CODE>_<N>.txt for the six languages and the lengths 3 to 9:
// the most frequent words of each length that the language's dictionary knows, minus names,
// offensive words and whatever the reviewed deny lists name, plus the reviewed allow lists.
//
//   node build.js                 write the 42 lists
//   node build.js --report DIR    also write, per list, the frequent words left out and why
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { englishNames, hunspellAccepted, readWordList } from './lib/dictionaries.js';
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

function denyCheck(language) {
  const denied = new Set(readReviewFile(path.join(HERE, 'deny', `${language.code}.txt`)));
  const roots = readReviewFile(path.join(HERE, 'deny', `${language.code}.roots.txt`));
  return (word) => denied.has(word) || roots.some((root) => word.includes(root));
}

async function buildLanguage(language, names, reportDir) {
  const { code, alphabet, locale } = language;
  const allowed = lettersOf(alphabet);
  const profane = await profaneWords(language);
  const denied = denyCheck(language);
  const extras = new Set(readReviewFile(path.join(HERE, 'allow', `${code}.txt`))
    .map((word) => word.toLocaleLowerCase(locale)));

  // The allow list is reviewed by hand and so overrides the broad package filters, but a
  // word may not be both allowed and denied.
  for (const word of extras) {
    if (!allowed(word) || !LENGTHS.includes(word.length) || denied(word)) {
      throw new Error(`allow/${code}.txt: "${word}" is not a valid word for the game`);
    }
  }

  const candidates = rankedCandidates(language)
    .filter((candidate) => LENGTHS.includes(candidate.word.length) && allowed(candidate.word));
  const known = dictionaryCheck(language, candidates);

  const variants = language.spellingVariants ?? {};
  const spellingKey = (word) => [...word].map((letter) => variants[letter] ?? letter).join('');

  const counts = {};
  const order = alphabetOrder(alphabet);
  for (const length of LENGTHS) {
    const chosen = new Set([...extras].filter((word) => word.length === length));
    const spellings = new Set([...chosen].map(spellingKey));
    const rejected = [];
    for (const candidate of candidates) {
      if (candidate.word.length !== length || chosen.has(candidate.word)) continue;
      if (chosen.size >= MAX_WORDS && rejected.length >= REPORT_DEPTH) break;
      let reason = null;
      if (spellings.has(spellingKey(candidate.word))) reason = 'variant';
      else if (!known(candidate)) reason = 'dictionary';
      else if (names.has(candidate.word)) reason = 'name';
      else if (profane.has(candidate.word)) reason = 'profanity';
      else if (denied(candidate.word)) reason = 'deny';
      if (reason) rejected.push(`${candidate.word}\t${reason}\t${candidate.forms.join(',')}`);
      else if (chosen.size < MAX_WORDS) {
        chosen.add(candidate.word);
        spellings.add(spellingKey(candidate.word));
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
