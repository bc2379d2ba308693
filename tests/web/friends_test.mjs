// Two phones on one server: Ana asks Ben to be her friend by his name, Ben accepts on his friends
// screen, and Ana sends him dollars from his profile (a tenth of the number typed); Ben's balance
// takes them when his friends screen opens, with a note of who sent them.
import assert from 'node:assert/strict';
import path from 'node:path';
import { launch, phonePage, run, startServer } from './harness.mjs';
import { startPlaying, stored, tap, typeInto, waitFor, waitScreen, waitStored,
  waitText } from './game.mjs';
import { nonblank } from './shots.mjs';

const site = process.env.HOMERIG_WEB_SITE;

await run('friends', async ({ dir, shots, onCleanup }) => {
  const server = await startServer({ site, dir });
  onCleanup(server.stop);
  // Two browsers with profiles of their own: two installs, two players.
  const anaBrowser = await launch(path.join(dir, 'ana'));
  onCleanup(() => anaBrowser.close());
  const benBrowser = await launch(path.join(dir, 'ben'));
  onCleanup(() => benBrowser.close());
  const ana = await phonePage(anaBrowser);
  const ben = await phonePage(benBrowser);
  await Promise.all([startPlaying(ana, server.url, 'Ana'), startPlaying(ben, server.url, 'Ben')]);

  // Ana's dollars: all of her 100 bitcoin at the server's rate.
  await tap(ana, 'menu_21');
  await waitScreen(ana, 21);
  await waitText(ana, 'course', '1 ₿ = 1000 $');
  await typeInto(ana, 'amount', '100', 'numeric');
  await tap(ana, 'exchange');
  await waitStored(ana, 'balancedollars', 'int', '100000');
  await tap(ana, 'back');
  await waitScreen(ana, 4);

  await tap(ana, 'menu_60');
  await waitScreen(ana, 60);
  await typeInto(ana, 'add_name', 'Ben');
  await tap(ana, 'add_send');
  await waitText(ana, 'add_status', 'Request sent to Ben. Waiting for the answer');

  await tap(ben, 'menu_60');
  await waitScreen(ben, 60);
  await waitText(ben, 'request1_name', 'Ana');
  await tap(ben, 'request1_accept');
  await waitText(ben, 'row1_name', 'Ana');

  // Ana's list shows Ben once her friends screen opens again.
  await tap(ana, 'back');
  await waitScreen(ana, 4);
  await tap(ana, 'menu_60');
  await waitScreen(ana, 60);
  await waitText(ana, 'row1_name', 'Ben');
  await tap(ana, 'row1_open');
  await waitScreen(ana, 61);
  await waitText(ana, 'friend_name', 'Ben');
  await tap(ana, 'to_send');
  await waitScreen(ana, 62);
  await typeInto(ana, 'send_amount', '1000', 'numeric');
  await waitText(ana, 'send_preview', '100 $');
  await tap(ana, 'send_go');
  await waitText(ana, 'send_status', 'Transaction has been complited');
  assert.equal(await stored(ana, 'balancedollars', 'int'), '99900');

  // Ben's home takes the dollars as it opens, with the note over it.
  await tap(ben, 'back');
  await waitScreen(ben, 4);
  await waitText(ben, 'received_text', 'Ana sent you 100 $');
  await waitStored(ben, 'balancedollars', 'int', '100');
  const file = path.join(shots, 'friends_received.png');
  await ben.screenshot({ path: file });
  nonblank(file, [0, 210, 1170, 2080]);
  // Its number, from the server's clock, is what the receipt records and acknowledges.
  await waitFor(ben, 'the transfer to be marked received',
    async () => /^[1-9][0-9]{15}$/.test(await stored(ben, 'transfer_mark', 'text')));
});
