// Offensive words, matched exactly against the lower-case word, from the npm filter packages.
// cuss rates how sure it is that a word is profane, from 0 to 2. Its Spanish and Portuguese
// maps give 1 to everyday words that have a slang sense somewhere (comer, pájaro, vaca), so
// those languages take only its 2s; the reviewed allow lists restore the few 2s that are
// plainly innocent (leche, frango).
//
// @2toad/profanity's lists other than English are machine translations of the English one
// and flag everyday words (não, pão, Fehler, топор, молоток): only its English list is used.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

function naughtyWords(lang) {
  const file = path.join(path.dirname(require.resolve('naughty-words/package.json')), `${lang}.json`);
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

function toadWords(lang) {
  const { profaneWords } = require('@2toad/profanity/dist/data/profane-words.js');
  return profaneWords.get(lang) ?? [];
}

async function cussWords(module, minRating) {
  const { cuss } = await import(module === 'index' ? 'cuss' : `cuss/${module}`);
  return Object.entries(cuss).filter(([, rating]) => rating >= minRating).map(([word]) => word);
}

export async function profaneWords(language) {
  const { profanity, locale } = language;
  const words = [...naughtyWords(profanity.naughty)];
  if (profanity.toad) words.push(...toadWords(profanity.toad));
  for (const module of profanity.cuss) words.push(...(await cussWords(module, profanity.cussMinRating)));
  return new Set(words.map((word) => word.trim().toLocaleLowerCase(locale)));
}
