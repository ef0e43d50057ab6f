// The six languages of the game, in the order of its language switch. Each alphabet is
// written in the order its speakers sort by, so the lists come out alphabetised the way a
// reviewer expects without depending on the ICU version of the Node.js build.
export const LENGTHS = [3, 4, 5, 6, 7, 8, 9];

// Subtitle-sized frequency lists hold a few thousand words of each length; past this many
// per list the words get rare enough that a player would stumble on them.
export const MAX_WORDS = 400;

// Names are recognised through English, whose larger dictionary lists them with a capital.
export const NAMES_DICTIONARY = { path: '/usr/share/dict/american-english', debian: 'wamerican' };

// `names` picks which English names a language drops: 'all' of them, or 'onlyNames', those
// that are no ordinary English word too (pedro, paris, but not sol or mar).
export const LANGUAGES = [
  {
    code: 'ENG',
    locale: 'en',
    alphabet: 'abcdefghijklmnopqrstuvwxyz',
    source: { kind: 'subtlex' },
    dictionary: { kind: 'wordlist', path: '/usr/share/dict/american-english-small', debian: 'wamerican-small' },
    names: 'all',
    stemmer: { name: 'en_US', debian: 'hunspell-en-us' },
    profanity: { naughty: 'en', toad: 'en', cuss: ['index'], cussMinRating: 1 },
  },
  {
    code: 'GER',
    locale: 'de',
    // No ß: its capital is two letters, and the German on-screen keyboard has no key for it.
    alphabet: 'aäbcdefghijklmnoöpqrstuüvwxyz',
    source: { kind: 'mostCommon', name: 'german' },
    dictionary: { kind: 'wordlist', path: '/usr/share/dict/ngerman', debian: 'wngerman', nounsCapitalised: true },
    // The German dictionary lists names among its nouns, and the subtitles are full of
    // English ones (Peter, Harry, Texas): any English name goes.
    names: 'all',
    stemmer: { name: 'de_DE', debian: 'hunspell-de-de' },
    profanity: { naughty: 'de', toad: null, cuss: [] },
  },
  {
    code: 'ESP',
    locale: 'es',
    alphabet: 'aábcdeéfghiíjklmnñoópqrstuúüvwxyz',
    source: { kind: 'mostCommon', name: 'spanish' },
    dictionary: { kind: 'hunspell', name: 'es_ES', debian: 'hunspell-es' },
    names: 'onlyNames',
    profanity: { naughty: 'es', toad: null, cuss: ['es'], cussMinRating: 2 },
  },
  {
    code: 'POR',
    locale: 'pt',
    alphabet: 'aáàâãbcçdeéêfghiíjklmnoóôõpqrstuúvwxyz',
    source: { kind: 'mostCommon', name: 'portuguese' },
    dictionary: { kind: 'hunspell', name: 'pt_BR', debian: 'hunspell-pt-br' },
    names: 'onlyNames',
    profanity: { naughty: 'pt', toad: null, cuss: ['pt', 'pt-pt'], cussMinRating: 2 },
  },
  {
    code: 'RUS',
    locale: 'ru',
    alphabet: 'абвгдеёжзийклмнопрстуфхцчшщъыьэюя',
    source: { kind: 'mostCommon', name: 'russian' },
    // Russian text mostly writes ё as е; a list keeps whichever spelling of a word is more
    // frequent, never both (идем and идём).
    spellingVariants: { ё: 'е' },
    dictionary: { kind: 'hunspell', name: 'ru_RU', debian: 'hunspell-ru' },
    names: 'onlyNames',
    profanity: { naughty: 'ru', toad: null, cuss: [] },
  },
  {
    code: 'TR',
    locale: 'tr',
    alphabet: 'abcçdefgğhıijklmnoöprsştuüvyz',
    source: { kind: 'mostCommon', name: 'turkish' },
    dictionary: { kind: 'hunspell', name: 'tr_TR', debian: 'hunspell-tr' },
    names: 'onlyNames',
    profanity: { naughty: 'tr', toad: null, cuss: [] },
  },
];
