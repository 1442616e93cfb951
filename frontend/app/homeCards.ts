import {
  CalendarAddRegular,
  CalendarMonthRegular,
  HistoryRegular,
  InfoRegular,
  PeopleRegular,
  SettingsRegular,
  type FluentIcon,
} from '@fluentui/react-icons';
import type { ScreenId } from './screenId';

export interface HomeCard {
  id: ScreenId;
  icon: FluentIcon;
  titleKey: string;
  descriptionKey: string;
}

export const HOME_CARDS: readonly HomeCard[] = [
  { id: 'new-visit', icon: CalendarAddRegular, titleKey: 'home.newVisit.title', descriptionKey: 'home.newVisit.description' },
  { id: 'schedule', icon: CalendarMonthRegular, titleKey: 'home.schedule.title', descriptionKey: 'home.schedule.description' },
  { id: 'past-visits', icon: HistoryRegular, titleKey: 'home.pastVisits.title', descriptionKey: 'home.pastVisits.description' },
  { id: 'patients', icon: PeopleRegular, titleKey: 'home.patients.title', descriptionKey: 'home.patients.description' },
  { id: 'settings', icon: SettingsRegular, titleKey: 'home.settings.title', descriptionKey: 'home.settings.description' },
  { id: 'about', icon: InfoRegular, titleKey: 'home.about.title', descriptionKey: 'home.about.description' },
];
