-- The database's own work on a written CT-e (its kind from the number reserved for it, its taxes
-- and totals), as the stored package does it.
CREATE TRIGGER ZORVA_FIS.TG_CTE_ATUALIZAR_INS AFTER INSERT ON ZORVA_FIS.CTE FOR EACH ROW
BEGIN
    SELECT ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE(NEW.ID_CTE);
END;
