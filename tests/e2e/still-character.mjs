// One character on a desktop with a tray, its idle actions off (a random one could pass for the
// motion or the framing a test looks for), drawn and settled before the first test.
import { characterBox, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry, startDesktop, startProgram,
         waitFor } from './desktop.mjs';

// Its desktop, home, program run and window id, and `stop`, which ends all of them; on a failed
// start it ends what had started before passing the failure on. The first screenshot goes to
// `firstShot`, or into the home folder.
export async function startStillCharacter({ firstShot } = {}) {
  const started = { desktop: await startDesktop({ tray: true }), home: makeHome() };
  started.stop = async () => {
    await started.run?.stop();
    started.home.remove();
    started.desktop.stop();
  };
  try {
    started.home.writeConfig({ fenns: { 'fenn-1': { idleActions: false } } });
    started.run = startProgram(started.desktop, started.home);
    started.id = await onlyCharacterWindow(started.desktop.env);
    await settledGeometry(started.desktop.env, started.id);
    const shot = firstShot ?? `${started.home.home}/first.png`;
    // The character is drawn once something differs from the desktop in its window.
    await waitFor(() => characterBox(screenshot(started.desktop.env, shot), geometry(started.desktop.env, started.id)),
      { what: 'the character drawn', timeout: 60000 });
    return started;
  } catch (failure) {
    await started.stop();
    throw failure;
  }
}
