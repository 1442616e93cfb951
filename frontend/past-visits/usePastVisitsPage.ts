import { getEncountersCount, getEncountersPage, type EncounterListItem } from '../data';
import { useSearchedPages, type SearchedPages } from '../shared/searchedPages';

export const PAGE_SIZE = 20;

const readPage = (page: number, search: string) =>
  Promise.all([getEncountersCount(search), getEncountersPage(page, PAGE_SIZE, search)]);

const logFailure = (failure: unknown) => console.error('Failed to load encounters:', failure);

export function usePastVisitsPage(): SearchedPages<EncounterListItem> {
  return useSearchedPages(readPage, logFailure);
}
