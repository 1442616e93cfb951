// An update offered by the start-up check; `rid` names the pending update for the download command.
export interface UpdateOffer {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: unknown;
}

export interface UpdateProgress {
  downloaded: number;
  total: number | null;
}
