export function AboutScreen() {
  return <div />;
}
