// The records in the browser: the record file's 900 bytes, as the desktop
// game writes them, kept in IndexedDB under the file's name. The first save
// asks the browser to keep them (persistent storage).

const database = "polkano";
const store = "records";
const key = "70518.rnk";

function openDatabase(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(database, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(store);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function bytesOf(value: unknown): Uint8Array {
  return value instanceof ArrayBuffer ? new Uint8Array(value) : new Uint8Array(0);
}

// The bytes kept (none yet: empty), or null where the store cannot be used.
export async function readRecords(): Promise<Uint8Array | null> {
  try {
    const db = await openDatabase();
    return await new Promise((resolve, reject) => {
      const request = db.transaction(store).objectStore(store).get(key);
      request.onsuccess = () => resolve(bytesOf(request.result));
      request.onerror = () => reject(request.error);
    });
  } catch {
    return null;
  }
}

// Changes the bytes kept in one transaction: change gets what the store
// holds at that moment (another page may have saved meanwhile) and gives
// the bytes to keep, or null to keep what is there. True when it kept them.
export async function changeRecords(change: (stored: Uint8Array) => Uint8Array | null): Promise<boolean> {
  void navigator.storage?.persist?.().catch(() => false);
  try {
    const db = await openDatabase();
    return await new Promise((resolve, reject) => {
      const transaction = db.transaction(store, "readwrite");
      const records = transaction.objectStore(store);
      let kept = false;
      const request = records.get(key);
      request.onsuccess = () => {
        const bytes = change(bytesOf(request.result));
        if (!bytes) return;
        records.put(bytes.slice().buffer, key);
        kept = true;
      };
      transaction.oncomplete = () => resolve(kept);
      transaction.onerror = () => reject(transaction.error);
    });
  } catch {
    return false;
  }
}

// Whether the browser has promised to keep the records (else it may drop
// them: a profile wiped at sign-out, a private window, days unvisited).
export async function keptForSure(): Promise<boolean> {
  try {
    return (await navigator.storage?.persisted?.()) ?? false;
  } catch {
    return false;
  }
}

// A class's record file that the school's server keeps beside the page (a
// teacher's list), or null where there is none or the network is away.
export async function classFile(): Promise<Uint8Array | null> {
  try {
    const response = await fetch("70518.rnk", { cache: "no-store" });
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}
