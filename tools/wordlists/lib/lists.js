// The reviewed allow and deny files, and the shipped word-list files.
import fs from 'node:fs';
import path from 'node:path';

// Words separated by white space; `#` starts a comment, so a reviewer can say why a word
// is there.
export function readReviewFile(file) {
  if (!fs.existsSync(file)) return [];
  return fs.readFileSync(file, 'utf8').split('\n')
    .flatMap((line) => line.replace(/#.*/, '').split(/\s+/))
    .filter(Boolean);
}

export function alphabetOrder(alphabet) {
  const position = new Map([...alphabet].map((letter, index) => [letter, index]));
  return (a, b) => {
    const length = Math.min(a.length, b.length);
    for (let i = 0; i < length; i += 1) {
      const difference = position.get(a[i]) - position.get(b[i]);
      if (difference !== 0) return difference;
    }
    return a.length - b.length;
  };
}

// The game splits at every line feed and keeps empty pieces, so the file must not end in one.
export function writeList(file, words) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, words.join('\n'), 'utf8');
}
