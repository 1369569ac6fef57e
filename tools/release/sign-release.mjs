#!/usr/bin/env node
// Signs release packages with minisign and writes the update manifest latest.json for them.
//
//   node tools/release/sign-release.mjs --key SECRET_KEY --version 1.3.0 [--notes NOTES_FILE] \
//        [--out FOLDER] PACKAGE=URL [PACKAGE=URL …]
//
// Each PACKAGE is signed into PACKAGE.minisig (minisign asks for the key's password, if it has
// one); its platform follows from its name: …-linux-x86_64.tar.gz, or a Windows .msi/.exe.
// The secret key stays wherever the maker keeps it: never in the repository.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

const { values, positionals } = parseArgs({
  options: { key: { type: 'string' }, version: { type: 'string' }, notes: { type: 'string' }, out: { type: 'string', default: '.' } },
  allowPositionals: true,
});
const fail = (text) => { console.error(text); process.exit(2); };
if (!values.key || !values.version || positionals.length === 0) {
  fail('usage: sign-release.mjs --key SECRET_KEY --version VERSION [--notes FILE] [--out FOLDER] PACKAGE=URL…');
}
if (!/^\d+\.\d+\.\d+(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$/.test(values.version)) fail(`not a version: ${values.version}`);

function platformOf(file) {
  if (file.endsWith('-linux-x86_64.tar.gz')) return 'linux-x86_64';
  if (/\.(msi|exe)$/i.test(file)) return 'windows-x86_64';
  return fail(`no platform for ${file}`);
}

const platforms = {};
for (const pair of positionals) {
  const at = pair.indexOf('=');
  if (at < 1) fail(`expected PACKAGE=URL: ${pair}`);
  const [file, url] = [pair.slice(0, at), pair.slice(at + 1)];
  if (!url.startsWith('https://')) fail(`not an https URL: ${url}`);
  // The program takes a package only from an address that ends in the file its signature names.
  const urlFile = decodeURIComponent(new URL(url).pathname.split('/').pop());
  if (urlFile !== path.basename(file)) fail(`${url} does not end in ${path.basename(file)}`);
  const platform = platformOf(file);
  const signature = `${file}.minisig`;
  execFileSync('minisign', ['-S', '-s', values.key, '-m', file, '-x', signature,
                            '-t', `lumikin ${values.version} ${platform} ${path.basename(file)}`], { stdio: ['inherit', 'ignore', 'inherit'] });
  platforms[platform] = { url, signature: readFileSync(signature).toString('base64') };
}

const manifest = {
  version: values.version,
  notes: values.notes ? readFileSync(values.notes, 'utf8') : '',
  pub_date: new Date().toISOString().replace(/\.\d+Z$/, 'Z'),
  platforms,
};
writeFileSync(path.join(values.out, 'latest.json'), `${JSON.stringify(manifest, null, 2)}\n`);
