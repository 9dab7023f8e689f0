-- A remittance of titles to the credit bureau's PEFIN list; closed once it has a closing date
-- and user.
CREATE TABLE ZORVA_FIN.SERASA_PEFIN (
    ID_SERASA_PEFIN     NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_REMESSA      NUMBER(10),
    DATA_FECHAMENTO     DATE,
    USUARIO_FECHAMENTO  VARCHAR2(30)
);
