// A screen's own order of a closed set (the patient's fields, the blood types): each member once.
// tsc names a member that the order leaves out; the tests find one written twice.
type LeftOut<All, L extends readonly unknown[]> = Exclude<All, L[number]>;

export function allOf<All extends string>() {
  return <const L extends readonly All[]>(order: L & ([LeftOut<All, L>] extends [never] ? unknown : { leftOut: LeftOut<All, L> })): L =>
    order;
}
