-- Friends for the write mix (mix-write.lua): every seeded player 1000000+i is a friend of the next
-- one, both ways, so that a 1-dollar send to code + 1 is accepted. SQLite and PostgreSQL alike.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9998)
INSERT INTO friends (owner, friend)
SELECT 1000000 + i, 1000001 + i FROM n UNION ALL SELECT 1000001 + i, 1000000 + i FROM n WHERE true
ON CONFLICT DO NOTHING;
