export function PastVisitsScreen() {
  return <div />;
}
