export declare function getSetting(key: string): Promise<string | null>;
